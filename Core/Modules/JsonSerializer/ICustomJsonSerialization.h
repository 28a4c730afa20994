#pragma once
// An object that converts itself: the writer writes the tree Serialize() returns, and the
// reader creates the object and hands it the whole subtree instead of filling its fields.

#include "Core/Modules/Foundation/Data/PropertyTree.h"
#include "Platform/Runtime/Object.h"

namespace Velmarin::Serialization::Json {

class ICustomJsonSerialization : public virtual System::Object {
 public:
  ~ICustomJsonSerialization() override = default;

  // The object as a tree; none is written as null.
  virtual PropertyTreePtr Serialize() const = 0;
  // Fills the object from the tree it was written as.
  virtual void Deserialize(const PropertyTreePtr& propertyTree) = 0;
};

}  // namespace Velmarin::Serialization::Json
