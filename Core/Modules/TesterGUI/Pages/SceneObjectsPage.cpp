/*
 * Shows the loaded scenes as a tree of sections: objects, their components, and the components'
 * fields and methods. FillContent starts a fresh show state and lists the root objects; Bind
 * attaches a callback to each object's section, and FillObject builds the content at the first
 * opening, binding the children in turn. Reflection chooses the control for each field and the
 * buttons for methods. Objects can vanish while the page is open, so callbacks hold handles and
 * look the target up again before they touch it.
 */
#include "Core/Modules/TesterGUI/Pages/SceneObjectsPage.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <typeinfo>
#include <unordered_set>

#include "Core/Modules/Logger/Log.h"
#include "Platform/Engine/Component.h"
#include "Platform/Engine/GameObject.h"
#include "Platform/Engine/RangeAttribute.h"
#include "Platform/Engine/Ref.h"
#include "Platform/Engine/Scene.h"
#include "Platform/Engine/SceneManager.h"
#include "Platform/Engine/Transform.h"
#include "Platform/Runtime/FieldInfo.h"
#include "Platform/Runtime/MethodInfo.h"
#include "Platform/Runtime/Type.h"
#include "Platform/Runtime/Value.h"

namespace Velmarin::TesterGUI {
namespace {

namespace UI = ::Engine::UIElements;
using ::Engine::Component;
using ::Engine::GameObject;
using System::FieldInfo;
using System::MethodInfo;
using System::Type;

using ShowState = BasicInspectorFoldout::ShowState;

// Gives "Player (3)" for the name "Player" and a count of 3; used for numbers of children and of
// components.
std::string Counted(const std::string& name, std::size_t count) { return name + " (" + std::to_string(count) + ")"; }

// The part of a live component that `declaring` describes; null when the component is gone
// or its type does not reach that part.
void* PartOf(const ::Engine::Ref<Component>& handle, const Type& declaring) {
  Component* component = handle.Get();
  if (!component) return nullptr;
  // typeid on the dereferenced pointer yields the class the object really has, not Component.
  const Type& exact = Type::Of(typeid(*component));
  // dynamic_cast to void* gives the start of the complete object. CastTo needs that address, since
  // a base part may lie at another offset.
  return exact.CastTo(dynamic_cast<void*>(component), declaring);
}

// The text of a field's value as the inspector shows it: the value's own text, the type's
// name for values without one, nothing for none.
std::string ValueText(const FieldInfo& field, void* part) {
  const System::ValueView value(field.Address(part), field.Storage());
  if (value.IsNull()) return {};
  // Values that cannot be boxed fall through to a type name: the runtime type when there is one,
  // else the field's declared type.
  const System::Boxed boxed = value.Box();
  if (!boxed.IsNull()) return boxed.ToString();
  const Type* runtime = value.RuntimeType();
  return (runtime ? *runtime : field.FieldType()).FullName();
}

// The declared type picks the control: float and int32 get a slider, bool a toggle, and anything
// else, a double for example, a label without editing.
void AddField(IElementFactory& factory, const ::Engine::Ref<Component>& handle, const FieldInfo& field, void* part) {
  const Type& type = field.FieldType();
  const System::ValueRef slot(field.Address(part), field.Storage());
  if (type == Type::Of<float>() || type == Type::Of<std::int32_t>()) {
    const bool integral = type == Type::Of<std::int32_t>();
    const auto slider = factory.AddSlider(field.Name());
    if (const auto* range = field.GetAttribute<::Engine::RangeAttribute>()) {
      slider->SetLowValue(range->min);
      slider->SetHighValue(range->max);
    }
    // The value is set after the limits, so it meets the field's own range, and before the
    // callback is registered, so showing it does not write to the field.
    slider->SetValue(integral ? static_cast<float>(*static_cast<const std::int32_t*>(slot.Address()))
                              : *static_cast<const float*>(slot.Address()));
    const std::weak_ptr<UI::Slider> weakSlider = slider;
    // Only a pointer is captured, so the reflection data must outlive the slider.
    const FieldInfo* member = &field;
    slider->RegisterValueChangedCallback([handle, member, integral, weakSlider](const UI::ChangeEvent<float>& change) {
      // The address is worked out anew at each change, because the component may have been
      // destroyed since the slider was built.
      void* target = PartOf(handle, member->DeclaringType());
      if (!target) return;
      const System::ValueRef written(member->Address(target), member->Storage());
      // An integer field takes the value cut towards zero: 3.9 becomes 3 and -3.9 becomes -3. The
      // test uses double, which holds both int32 limits exactly; float would round 2147483647 up
      // to 2147483648. A NaN fails the comparisons and counts as not fitting.
      const double truncated = std::trunc(static_cast<double>(change.newValue));
      const bool fits = !integral || (truncated >= std::numeric_limits<std::int32_t>::min() &&
                                      truncated <= std::numeric_limits<std::int32_t>::max());
      // The order matters: fits is tested first, so the cast to int32, undefined for a value out
      // of range, is reached only with one that fits.
      if (fits && written.Assign(integral ? System::Boxed(static_cast<std::int32_t>(truncated)) : System::Boxed(change.newValue))) {
        return;
      }
      Log::Error("[Basic Inspector] The field " + member->Name() + " cannot hold the value " +
                 System::Boxed(integral ? truncated : static_cast<double>(change.newValue)).ToString() + "; it keeps " +
                 ValueText(*member, target));
      // A refused value leaves the field as it was, so the handle goes back to the stored value,
      // silently, or this callback would run again.
      if (const auto shown = weakSlider.lock()) {
        shown->SetValueWithoutNotify(integral ? static_cast<float>(*static_cast<const std::int32_t*>(written.Address()))
                                              : *static_cast<const float*>(written.Address()));
      }
    });
    return;
  }
  if (type == Type::Of<bool>()) {
    const FieldInfo* member = &field;
    factory.AddToggle(
        field.Name(),
        [handle, member](bool value) {
          if (void* target = PartOf(handle, member->DeclaringType())) {
            System::ValueRef(member->Address(target), member->Storage()).Assign(value);
          }
        },
        *static_cast<const bool*>(slot.Address()));
    return;
  }
  // The text is taken once, when the section is filled, and does not follow later changes.
  factory.AddLabel(field.Name() + ": " + ValueText(field, part));
}

// Step 5: the public fields, then the public parameterless methods returning nothing, of the
// component's class and its bases (the class's own first).
void ListMembers(IElementFactory& factory, Component& component) {
  const ::Engine::Ref<Component> handle(component);
  const Type& exact = Type::Of(typeid(component));
  void* complete = dynamic_cast<void*>(&component);
  for (const Type* t = &exact; t; t = t->BaseType()) {
    void* part = exact.CastTo(complete, *t);
    // A base that the cast cannot reach has no address to read from, so its fields are skipped.
    if (!part) continue;
    for (const FieldInfo* field : t->DeclaredFields()) {
      // Literals are constants and not state of this component.
      if (field->IsPublic() && !field->IsLiteral()) AddField(factory, handle, *field, part);
    }
  }
  // Names already given a button, across the whole class chain. When a class and its base both
  // declare Reset(), the class's own is met first and the base's is dropped.
  std::unordered_set<std::string> listed;
  for (const Type* t = &exact; t; t = t->BaseType()) {
    if (!exact.CastTo(complete, *t)) continue;
    for (const MethodInfo* method : MethodInfo::DeclaredBy(*t)) {
      // Unsuitable methods leave before their name is recorded, so an overload with parameters
      // does not block a parameterless one of the same name.
      if (!method->IsPublic() || !method->ParameterTypes().empty() || !method->ReturnsVoid()) continue;
      if (BasicInspectorFoldout::IsExcludedMethod(method->Name()) || !listed.insert(method->Name()).second) continue;
      factory.AddButton(method->Name(), [handle, method] {
        if (void* target = PartOf(handle, method->DeclaringType())) method->Invoke(target);
      });
    }
  }
}

// Declared ahead because FillObject and Bind call each other.
void Bind(const std::shared_ptr<ShowState>& show, const std::shared_ptr<IElementFactory>& section, GameObject& object);

// Step 3: the object's own section, filled once.
void FillObject(const std::shared_ptr<ShowState>& show, IElementFactory& section, GameObject& object) {
  const ::Engine::Ref<GameObject> handle(object);
  section.AddToggle(
      "Active:",
      [handle](bool active) {
        if (GameObject* target = handle.Get()) target->SetActive(active);
      },
      object.ActiveSelf());
  const std::vector<Component*> components = object.GetAllComponents();
  const auto list = section.GetSubFactory("[Components on " + Counted(object.GetName(), components.size()) + "]");
  for (Component* component : components) {
    const auto members = list->GetSubFactory("[" + std::string(Type::Of(typeid(*component)).Name()) + "] (Component)");
    ListMembers(*members, *component);
  }
  const ::Engine::Transform& transform = object.GetTransform();
  // Without children the section ends here and gets no "Children:" label.
  if (transform.ChildCount() == 0) return;
  section.AddLabel("Children:");
  for (std::size_t i = 0; i < transform.ChildCount(); ++i) {
    GameObject& child = transform.GetChild(i).GetGameObject();
    // The child's section is bound but stays empty, so one opening builds one level only and a
    // deep hierarchy costs no more than what the tester opens.
    Bind(show, section.GetSubFactory("- " + Counted(child.GetName(), child.GetTransform().ChildCount())), child);
  }
}

// Nothing is built until the section opens; it fills at its first opening of the show.
void Bind(const std::shared_ptr<ShowState>& show, const std::shared_ptr<IElementFactory>& section, GameObject& object) {
  const auto foldout = std::dynamic_pointer_cast<UI::Foldout>(section->Content());
  // Only a foldout reports being opened; a section with other content is left unbound.
  if (!foldout) return;
  // The show state keeps the section for the later callback, which holds it only weakly.
  show->sections.push_back(section);
  // The state keeps the sections whose foldouts store this callback; a strong pointer back would
  // form a cycle.
  const std::weak_ptr<ShowState> weakShow = show;
  const std::weak_ptr<IElementFactory> weakSection = section;
  const ::Engine::Ref<GameObject> handle(object);
  foldout->RegisterValueChangedCallback([weakShow, weakSection, handle](const UI::ChangeEvent<bool>& change) {
    const auto state = weakShow.lock();
    const auto target = weakSection.lock();
    GameObject* live = handle.Get();
    // Closing does nothing, and a section that already has content is not filled twice. A handle
    // whose object is gone leaves the section empty.
    if (!change.newValue || !state || !target || !live || target->Content()->ChildCount() > 0) return;
    FillObject(state, *target, *live);
  });
}

// Step 2: one section per root object.
void ListScene(const std::shared_ptr<ShowState>& show, IElementFactory& factory, const ::Engine::Scene& scene) {
  for (GameObject* root : scene.GetRootGameObjects()) {
    Bind(show, factory.GetSubFactory(Counted(root->GetName(), root->GetTransform().ChildCount())), *root);
  }
}

}  // namespace

// The match is on the exact name and applies to every class in the chain.
bool BasicInspectorFoldout::IsExcludedMethod(const std::string& name) { return name == "StopAllCoroutines"; }

void BasicInspectorFoldout::FillContent(IElementFactory& factory) {
  // Replacing the state releases the page's hold on the former show; once that state is gone,
  // callbacks left over from it find their weak pointer expired and do nothing.
  show_ = std::make_shared<ShowState>();
  const std::int32_t count = ::Engine::SceneManager::SceneCount();
  // A single scene puts its root objects directly on the page, without a section for the scene.
  if (count == 1) {
    ListScene(show_, factory, ::Engine::SceneManager::GetActiveScene());
    return;
  }
  // Several scenes get a named section each, listed at once; only the object sections inside wait
  // to be opened. With no scene loaded the loop does not run and the page stays empty.
  for (std::int32_t i = 0; i < count; ++i) {
    const ::Engine::Scene scene = ::Engine::SceneManager::GetSceneAt(i);
    ListScene(show_, *factory.GetSubFactory(scene.Name()), scene);
  }
}

}  // namespace Velmarin::TesterGUI
