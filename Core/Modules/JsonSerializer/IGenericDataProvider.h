#pragma once
// Free-form data kept beside an object's fields (a serialized configuration node). When the
// object being written is a provider, fields marked GenericObjectAttribute, and fields that
// hold none, are written from the provider's tree at the field's path ("a/b/0") instead.

#include <string_view>

#include "Core/Modules/Foundation/Data/PropertyTree.h"
#include "Platform/Runtime/Object.h"

namespace Velmarin::Serialization::Json {

class IGenericDataProvider : public virtual System::Object {
 public:
  ~IGenericDataProvider() override = default;

  // The root of the data.
  virtual const PropertyTreePtr& GenericData() = 0;
  // The data was changed and is to be stored again.
  virtual void MarkDirty() = 0;
  // Stores the data when it was marked dirty.
  virtual void UpdateIfDirty() = 0;
  // The tree at the '/'-separated path below the root; none when a segment is missing.
  virtual PropertyTreePtr GetGenericData(std::string_view path) = 0;
  // The same, creating the missing trees on the way.
  virtual PropertyTreePtr GetOrCreateGenericData(std::string_view path) = 0;
};

}  // namespace Velmarin::Serialization::Json
