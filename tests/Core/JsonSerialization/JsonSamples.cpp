/*
 * Describes the sample types to the reflection layer, so that the serializer can find their fields
 * without knowing the classes. The VisitFields bodies hand a FieldList the name, member pointer,
 * visibility and attributes of the fields, and the order of those calls is the order of the keys
 * in the JSON. RegisterJsonSamples gives the types their full names, bases and type-level
 * attributes, and JsonSampleRegistry joins them with the built-in types in one registry. Custom
 * and GenericNode also have working code here: one converts itself to a tree and back, the other
 * looks up nodes in its own tree by path.
 */
#include "tests/Core/JsonSerialization/JsonSamples.h"

#include "Core/Modules/JsonSerializer/DontSerializeToJsonAttribute.h"
#include "Core/Modules/JsonSerializer/EncodeInstanceTypeToJsonAttribute.h"
#include "Core/Modules/JsonSerializer/GenericObjectAttribute.h"
#include "Core/Modules/JsonSerializer/SerializeToJsonAsAttribute.h"
#include "Core/Modules/JsonSerializer/SerializeToJsonAsStringAttribute.h"
#include "Core/Modules/JsonSerializer/SerializeToJsonAttribute.h"
#include "Core/Modules/JsonSerializer/SerializeToJsonDirectlyAttribute.h"
#include "Platform/Engine/SerializeField.h"
#include "Platform/Engine/SerializeReference.h"
#include "Platform/Runtime/TypeRegistrar.h"

namespace Velmarin::Tests::Json {

using namespace Velmarin::Serialization::Json;

void Selection::VisitFields(System::FieldList<Selection>& f) {
  f.Public("plain", &Selection::plain);
  f.Public("skipped", &Selection::skipped).With<DontSerializeToJsonAttribute>();
  f.Public("transient", &Selection::transient).NotSerialized();
  // NotSerialized alone takes a public field out, as it does for "transient"; the explicit
  // attribute brings this one back in.
  f.Public("kept", &Selection::kept).NotSerialized().With<SerializeToJsonAttribute>();
  f.Public("constant", &Selection::constant).Constant();
  f.Public("Changed", &Selection::Changed);
  f.Public("leftOut", &Selection::leftOut).With<LeaveOutAttribute>();
  f.NonPublic("secret", &Selection::secret);
  f.NonPublic("marked", &Selection::marked).With<SerializeToJsonAttribute>();
  f.NonPublic("engineField", &Selection::engineField).With<::Engine::SerializeField>();
  f.NonPublic("engineReference", &Selection::engineReference).With<::Engine::SerializeReference>();
  // With both attributes on one field the refusal wins, whichever is added first here, so "vetoed"
  // must not show up in the output.
  f.NonPublic("vetoed", &Selection::vetoed).With<SerializeToJsonAttribute>().With<DontSerializeToJsonAttribute>();
}

void EnumHolder::VisitFields(System::FieldList<EnumHolder>& f) {
  f.Public("value", &EnumHolder::value);
  // The attribute sits on the field because Number itself has none. With all three fields at Two,
  // "value" gives 2 while "named" and "spoken" give "Two".
  f.Public("named", &EnumHolder::named).With<SerializeToJsonAsStringAttribute>();
  f.Public("spoken", &EnumHolder::spoken);
}

void Scalars::VisitFields(System::FieldList<Scalars>& f) {
  f.Public("c", &Scalars::c);
  f.Public("quotedChar", &Scalars::quotedChar).With<SerializeToJsonAsStringAttribute>();
  f.Public("flag", &Scalars::flag);
  f.Public("quotedFlag", &Scalars::quotedFlag).With<SerializeToJsonAsStringAttribute>();
  f.Public("d", &Scalars::d);
  f.Public("f", &Scalars::f);
  f.Public("i8", &Scalars::i8);
  f.Public("u8", &Scalars::u8);
  f.Public("i16", &Scalars::i16);
  f.Public("u16", &Scalars::u16);
  f.Public("u32", &Scalars::u32);
  f.Public("i64", &Scalars::i64);
  f.Public("u64", &Scalars::u64);
  f.Public("maybe", &Scalars::maybe);
}

void Aliased::VisitFields(System::FieldList<Aliased>& f) {
  f.Public("value", &Aliased::value).With<SerializeToJsonAsAttribute>("x");
}

void Renamed::VisitFields(System::FieldList<Renamed>& f) {
  f.Public("cornerSize", &Renamed::cornerSize).FormerlyNamed("CornerSize").FormerlyNamed("corner");
  f.Public("other", &Renamed::other);
}

void OddKey::VisitFields(System::FieldList<OddKey>& f) {
  // The C++ literal is the five characters a"b\c. Both the quote and the backslash need escaping
  // once the key is written.
  f.Public("value", &OddKey::value).With<SerializeToJsonAsAttribute>("a\"b\\c");
}

void Collections::VisitFields(System::FieldList<Collections>& f) {
  f.Public("counts", &Collections::counts);
  f.Public("numbers", &Collections::numbers);
  f.Public("items", &Collections::items);
  f.Public("tagged", &Collections::tagged);
  f.Public("line", &Collections::line);
  f.Public("grid", &Collections::grid);
  f.Public("cube", &Collections::cube);
  f.Public("jagged", &Collections::jagged);
  // Keep this next to last: a test matches "shapeKeyed" directly followed by "itemsByName" and the
  // closing brace.
  f.Public("shapeKeyed", &Collections::shapeKeyed);
  f.Public("itemsByName", &Collections::itemsByName);
}

void Texts::VisitFields(System::FieldList<Texts>& f) {
  f.Public("text", &Texts::text);
  f.Public("maybe", &Texts::maybe);
  f.Public("item", &Texts::item);
  f.Public("count", &Texts::count);
  f.Public("point", &Texts::point);
}

PropertyTreePtr Custom::Serialize() const {
  auto tree = std::make_shared<PropertyTree>();
  // The prefix proves that this method made the text and not a walk over fields: payload "hi"
  // comes out as {"p":"custom:hi"}.
  tree->AddProperty("p", "custom:" + payload);
  return tree;
}

// Undoes Serialize by cutting up to and including the first colon, so "custom:a:b" gives back
// "a:b". Without a colon, find returns npos, npos + 1 wraps to 0 and the whole text is kept. A
// tree that has no "p" leaves "?" as the payload. The tree itself must not be null.
void Custom::Deserialize(const PropertyTreePtr& propertyTree) {
  const auto p = propertyTree->GetProperty("p");
  payload = p ? p->Value().substr(p->Value().find(':') + 1) : "?";
}

void Extras::VisitFields(System::FieldList<Extras>& f) {
  f.Public("tree", &Extras::tree);
  f.Public("custom", &Extras::custom);
  f.Public("callbacked", &Extras::callbacked);
  f.Public("anything", &Extras::anything);
}

// Walks down from data one path segment at a time: "values/1" finds "values" first and "1" inside
// it. An empty path returns data itself, and a segment that is not found turns node into null,
// which ends the loop and is the result. The node returned is shared with the tree, not a copy.
PropertyTreePtr GenericNode::GetGenericData(std::string_view path) {
  PropertyTreePtr node = data;
  while (node && !path.empty()) {
    const std::size_t slash = path.find('/');
    const PropertyTreePtr* child = node->PropertyTrees().Find(path.substr(0, slash));
    node = child ? *child : nullptr;
    // The last segment has no slash, and npos + 1 would wrap to 0 and search for the same segment
    // again, one level deeper. Clearing the path ends the walk instead.
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
  }
  return node;
}

void GenericNode::VisitFields(System::FieldList<GenericNode>& f) {
  f.Public("plain", &GenericNode::plain);
  f.Public("fromData", &GenericNode::fromData).With<GenericObjectAttribute>();
  f.Public("mode", &GenericNode::mode).With<GenericObjectAttribute>().With<SerializeToJsonAsStringAttribute>();
  f.Public("missing", &GenericNode::missing);
  f.Public("values", &GenericNode::values).With<GenericObjectAttribute>();
  // Private and unmarked, so the tree that feeds the other fields is not written as a field
  // itself.
  f.NonPublic("data", &GenericNode::data);
}

void NoProvider::VisitFields(System::FieldList<NoProvider>& f) {
  f.Public("before", &NoProvider::before);
  // Placed between two ordinary fields, so leaving it out also shows that the separators around it
  // stay right: {"before":1,"after":2}.
  f.Public("fromData", &NoProvider::fromData).With<GenericObjectAttribute>();
  f.Public("after", &NoProvider::after);
}

void AdsConfig::VisitFields(System::FieldList<AdsConfig>& f) {
  f.Public("appKey", &AdsConfig::appKey);
  f.Public("enabled", &AdsConfig::enabled);
  f.Public("interval", &AdsConfig::interval);
  f.Public("mode", &AdsConfig::mode);
  f.Public("placements", &AdsConfig::placements);
  f.Public("caps", &AdsConfig::caps);
  f.Public("items", &AdsConfig::items);
  f.Public("origin", &AdsConfig::origin);
  f.Public("retries", &AdsConfig::retries);
  f.Public("shape", &AdsConfig::shape);
  f.Public("grid", &AdsConfig::grid);
  f.Public("extra", &AdsConfig::extra);
  f.Public("fallback", &AdsConfig::fallback);
}

// The strings given here end up in expected texts, in type tags as "full name, module name" and in
// error messages, so a renamed type needs its tests changed too. Bases and interfaces from this
// module are registered before the types that refer to them.
void RegisterJsonSamples(System::TypeRegistrar& r) {
  r.Enum<Number>("Velmarin.Tests.Json.Number");
  r.Enum<Spoken>("Velmarin.Tests.Json.Spoken").With<SerializeToJsonAsStringAttribute>();
  r.Class<LeaveOutAttribute>("Velmarin.Tests.Json.LeaveOutAttribute");
  r.Class<Item>("Velmarin.Tests.Json.Item");
  r.Struct<Point>("Velmarin.Tests.Json.Point");
  r.Class<Basic>("Velmarin.Tests.Json.Basic");
  r.Class<SelectionBase>("Velmarin.Tests.Json.SelectionBase");
  r.Class<Selection>("Velmarin.Tests.Json.Selection").Base<SelectionBase>();
  r.Class<EnumHolder>("Velmarin.Tests.Json.EnumHolder");
  r.Class<Scalars>("Velmarin.Tests.Json.Scalars");
  r.Class<Aliased>("Velmarin.Tests.Json.Aliased");
  r.Class<Renamed>("Velmarin.Tests.Json.Renamed");
  r.Class<OddKey>("Velmarin.Tests.Json.OddKey");
  r.Interface<IShape>("Velmarin.Tests.Json.IShape");
  r.Class<Circle>("Velmarin.Tests.Json.Circle").Implements<IShape>();
  r.Class<Square>("Velmarin.Tests.Json.Square").Implements<IShape>();
  r.Class<Unrelated>("Velmarin.Tests.Json.Unrelated");
  r.Class<ShapeHolder>("Velmarin.Tests.Json.ShapeHolder");
  r.Class<Tagged>("Velmarin.Tests.Json.Tagged").With<EncodeInstanceTypeToJsonAttribute>();
  // Bears no attribute of its own; it is tagged because its base Tagged asks for it.
  r.Class<DerivedTagged>("Velmarin.Tests.Json.DerivedTagged").Base<Tagged>();
  // Presents ShapeKeyedMap as a Dictionary`2 built from the key type Circle and the value type
  // int. The key type is what the serializer objects to and names in its error.
  r.Constructed<ShapeKeyedMap, Circle, int>(System::Type::GenericDefinition("System.Collections.Generic.Dictionary`2", "mscorlib"))
      .Implements<System::Collections::IDictionary>();
  r.Class<Collections>("Velmarin.Tests.Json.Collections");
  r.Class<Texts>("Velmarin.Tests.Json.Texts");
  r.Class<Custom>("Velmarin.Tests.Json.Custom").Implements<ICustomJsonSerialization>();
  r.Class<Callbacked>("Velmarin.Tests.Json.Callbacked").Implements<System::Runtime::Serialization::IDeserializationCallback>();
  r.Class<Extras>("Velmarin.Tests.Json.Extras");
  r.Class<NamedBag>("Velmarin.Tests.Json.NamedBag").Implements<System::Collections::IEnumerable>().With<SerializeToJsonDirectlyAttribute>();
  r.Class<Node>("Velmarin.Tests.Json.Node");
  r.Class<GenericNode>("Velmarin.Tests.Json.GenericNode").Implements<IGenericDataProvider>();
  r.Class<NoProvider>("Velmarin.Tests.Json.NoProvider");
  r.Class<AdsConfig>("Velmarin.Tests.Json.AdsConfig");
}

const System::TypeRegistry& JsonSampleRegistry() {
  // Static, so the table lives as long as the registry built from it. The built-in module stands
  // first; the samples ask for a generic definition out of it.
  static constexpr System::ModuleDefinition modules[] = {
      {"mscorlib", &System::RegisterBuiltInTypes},
      {"Velmarin.Tests.Json", &RegisterJsonSamples},
  };
  // Built on the first call and shared by all later ones, so callers get a reference to the same
  // registry each time.
  static const System::TypeRegistry registry(modules);
  return registry;
}

}  // namespace Velmarin::Tests::Json
