/*
 * Forwards a component's transform and tag calls through gameObject_, which must be set first;
 * ToString does not go through that pointer and joins name and type.
 */
#include "Platform/Engine/Component.h"

#include "Platform/Engine/GameObject.h"
#include "Platform/Engine/Transform.h"

namespace Engine {

Transform& Component::GetTransform() const { return gameObject_->GetTransform(); }

const std::string& Component::GetTag() const { return gameObject_->GetTag(); }

bool Component::CompareTag(std::string_view tag) const { return gameObject_->CompareTag(tag); }

std::string Component::ToString() const { return GetName() + " (" + GetType().FullName() + ")"; }

}  // namespace Engine
