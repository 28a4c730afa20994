#pragma once
// Writes a patch subtree into an existing object in place: the live update of a
// configuration node when a remote patch arrives.
//
// - An object that implements IExternalUpdateController and does not want updates, and a
//   value of a value type, are left alone.
// - Lists and arrays: the patch keys are element indices. A list grows with default
//   elements up to the largest index; an array cannot grow.
// - Dictionaries: only keys already present are updated; a patch never adds keys.
// - Other objects: each patch key names a field (by name, else by serialization alias).
//   A subtree goes into the field's object (or is read as a new one when the field is
//   none); a text is converted for the field's type. "null" (any case) clears a field
//   that is not of a value type.
// - An object that implements IExternalUpdateNotifier is told after it was updated.
//
// The patch comes from outside, so nothing it holds may break the program: keys that are
// not indices, growth beyond MaxSequenceGrowth elements, and values that do not fit the
// field's type are refused with an error in the log, and the field or sequence is kept.

#include <cstddef>

#include "Core/Modules/Foundation/Data/PropertyTree.h"
#include "Platform/Runtime/Object.h"
#include "Platform/Runtime/Type.h"
#include "Platform/Runtime/Value.h"

namespace Velmarin::Config {

class ConfigContentUpdater {
 public:
  ConfigContentUpdater() = delete;

  // The most elements one patch may add to a list.
  static constexpr std::size_t MaxSequenceGrowth = 1024;

  // Writes the patch into the object the slot holds (nothing when it holds none).
  static void UpdateContents(const System::ValueRef& target, const PropertyTree& patch);

  // The object's part of contract I (object: the complete object of type `exact`): through
  // the registered contracts, else through the object's C++ type (a class may implement a
  // contract its registration does not list). Null when it does not implement I.
  template <class I>
  static I* Contract(const System::Type& exact, void* object) {
    if (void* part = exact.CastTo(object, System::Type::Of<I>())) return static_cast<I*>(part);
    if (void* root = exact.CastTo(object, System::Type::Of<System::Object>()))
      return dynamic_cast<I*>(static_cast<System::Object*>(root));
    return nullptr;
  }

 private:
  static void UpdateObject(const System::ValueRef& target, const PropertyTree& patch, const System::Type& type);
  // False when the sequence was not updated (and its owner is not to be told).
  static bool UpdateSequence(const System::ValueRef& target, const PropertyTree& patch, const System::Type& type);
  static bool UpdateDictionary(const System::ValueRef& target, const PropertyTree& patch, const System::Type& type);
  // A slot that holds none receives the object read from the subtree.
  static void StoreRead(const System::ValueRef& slot, const PropertyTreePtr& sub, std::string_view key,
                        const System::Type& owner);
  // A slot receives a patch text converted for its type.
  static void AssignText(const System::ValueRef& slot, const std::string& text, std::string_view key,
                         const System::Type& owner);
};

}  // namespace Velmarin::Config
