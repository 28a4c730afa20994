/*
 * Gives the sample types their registered names, bases, contracts and attributes, in one function
 * per test module. SampleRegistry lists three of these functions after the runtime's own and
 * builds the registry on its first call. The two functions that claim the same full name are kept
 * out of that list.
 */
#include "tests/Core/Reflection/SampleTypes.h"

#include "Core/Modules/Foundation/Data/SmartProperty.h"
#include "Core/Modules/Foundation/FormerlyKnownAsAttribute.h"

namespace Velmarin::Tests {

// The repeat-registration test expects eight types from this function, with Color first, so adding
// or reordering lines here changes its result.
void RegisterSampleTypes(System::TypeRegistrar& r) {
  r.Enum<Color>("Velmarin.Tests.Color");
  r.Struct<Vector2>("Velmarin.Tests.Vector2");
  r.Interface<IShape>("Velmarin.Tests.IShape");
  r.Class<Shape>("Velmarin.Tests.Shape").Implements<IShape>().With<TaggedAttribute>("shape").With<LocalMarkAttribute>();
  r.Class<Circle>("Velmarin.Tests.Circle").Base<Shape>();
  r.Class<Square>("Velmarin.Tests.Square").Base<Shape>();
  r.Class<Drawing>("Velmarin.Tests.Drawing");
  r.Class<Sketch>("Velmarin.Tests.Sketch").Base<Drawing>();
}

void RegisterKindTypes(System::TypeRegistrar& r) {
  r.Interface<IService>("Velmarin.Tests.IService");
  r.Interface<IExtendedService>("Velmarin.Tests.IExtendedService").Extends<IService>();
  r.Class<ServiceBase>("Velmarin.Tests.ServiceBase").Abstract().Implements<IService>();
  r.Class<PlainService>("Velmarin.Tests.PlainService").Base<ServiceBase>();
  r.Class<ExtendedService>("Velmarin.Tests.ExtendedService").Base<ServiceBase>().Implements<IExtendedService>();
  r.Class<Unrelated>("Velmarin.Tests.Unrelated");

  // The generic definitions come first because their descriptors are passed to Constructed and
  // Base below, which tie Selector<int> to its definition.
  const System::Type& selector = r.GenericClass("Velmarin.Tests.Selector`1").Abstract().Descriptor();
  const System::Type& iselector = r.GenericInterface("Velmarin.Tests.ISelector`1").Descriptor();
  const System::Type& derived = r.GenericClass("Velmarin.Tests.DerivedSelector`1").Base(selector).Descriptor();
  r.Constructed<Selector<int>>(selector);
  r.Constructed<ISelector<int>>(iselector);
  // The base is stated again for the constructed form: the definition derives from the open
  // selector, this one from Selector<int>.
  r.Constructed<DerivedSelector<int>>(derived).Base<Selector<int>>();
  r.Class<IntSelector>("Velmarin.Tests.IntSelector").Base<Selector<int>>().Implements<ISelector<int>>();

  r.Class<Greeting>("Velmarin.Tests.Greeting").Constructor<std::string, int>().Constructor<std::shared_ptr<IService>>();
  r.Class<Hidden>("Velmarin.Tests.Hidden");
  r.Class<Counted>("Velmarin.Tests.Counted");
  // Registering the definition here makes "Velmarin.Tests.Kinds" the module of
  // SmartProperty<std::string>, although its namespace is "Velmarin".
  r.Constructed<SmartProperty<std::string>>(r.GenericClass("Velmarin.SmartProperty`1").Descriptor());
  r.Struct<InternalPoint>("Velmarin.Tests.InternalPoint").NonPublic();
}

void RegisterRenamedTypes(System::TypeRegistrar& r) {
  // The holder first: its list's name is made while the element still has its C++ name.
  r.Class<ElementHolder>("Velmarin.Tests.ElementHolder");
  r.Class<RenamedElement>("Velmarin.Tests.NewElement")
      .With<FormerlyKnownAsAttribute>("Velmarin.Tests.OldElement, Velmarin.Tests.Renamed")
      .With<FormerlyKnownAsAttribute>("Velmarin.Tests.OldElement");
}

void RegisterFirstDuplicate(System::TypeRegistrar& r) { r.Class<DuplicateA>("Velmarin.Tests.Duplicate"); }
void RegisterSecondDuplicate(System::TypeRegistrar& r) { r.Class<DuplicateB>("Velmarin.Tests.Duplicate"); }

}  // namespace Velmarin::Tests

namespace Velmarin::Tests {

const System::TypeRegistry& SampleRegistry() {
  static constexpr System::ModuleDefinition modules[] = {
      {"mscorlib", &System::RegisterBuiltInTypes},
      {"Velmarin.Tests.Samples", &RegisterSampleTypes},
      {"Velmarin.Tests.Kinds", &RegisterKindTypes},
      {"Velmarin.Tests.Renamed", &RegisterRenamedTypes},
  };
  // A function-local static is built once, on the first call, so later calls return the same
  // registry without registering again.
  static const System::TypeRegistry registry(modules);
  return registry;
}

}  // namespace Velmarin::Tests
