/*
 * Writes a patch tree into an existing object through reflection without replacing the object, so
 * references held elsewhere see the new values. The entry point asks the target whether it wants
 * the update, picks the handling for a sequence, dictionary or plain object, and notifies the
 * target afterwards. Child trees recurse into live children or are read whole into null slots, and
 * then leaf properties are converted from text. Because of the recursion, a nested object is
 * notified before the one that contains it.
 */
#include "Core/Modules/ServicesFacade/Config/ConfigContentUpdater.h"

#include <charconv>
#include <limits>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Core/Modules/EngineToolkit/Config/IExternalUpdateController.h"
#include "Core/Modules/EngineToolkit/Config/IExternalUpdateNotifier.h"
#include "Core/Modules/Foundation/Utility/ReflectionUtility.h"
#include "Core/Modules/Logger/Log.h"
#include "Core/Modules/ServicesFacade/Config/ConfigNodeReader.h"
#include "Platform/Runtime/Instance.h"

namespace Velmarin::Config {

namespace {
using System::Boxed;
using System::Type;
using System::ValueRef;
using Utility::ReflectionUtility;

constexpr std::string_view InstanceTypeKey = "core_InstanceType";

bool IsNullText(std::string_view text) {
  if (text.size() != 4) return false;
  auto lower = [](char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c); };
  return lower(text[0]) == 'n' && lower(text[1]) == 'u' && lower(text[2]) == 'l' && lower(text[3]) == 'l';
}

// A sequence index: decimal digits only.
std::optional<std::size_t> ParseIndex(std::string_view key) {
  // An empty key has no character to fail the loop, so it is refused first. A number too large for
  // size_t fails in from_chars; "007" gives 7.
  if (key.empty()) return std::nullopt;
  for (char c : key)
    if (c < '0' || c > '9') return std::nullopt;
  std::size_t value = 0;
  const auto result = std::from_chars(key.data(), key.data() + key.size(), value);
  if (result.ec != std::errc() || result.ptr != key.data() + key.size()) return std::nullopt;
  return value;
}

// Whether a dictionary key read back from the map is the converted patch key.
bool SameKey(const Boxed& a, const Boxed& b) {
  using K = Boxed::Kind;
  if (a.IsNull() || b.IsNull()) return a.IsNull() && b.IsNull();
  // Text, booleans and characters match their own kind alone, so the character '1' is not the
  // number 1.
  if (a.GetKind() == K::String || b.GetKind() == K::String) {
    return a.GetKind() == b.GetKind() && a.AsStringView() == b.AsStringView();
  }
  if (a.GetKind() == K::Boolean || b.GetKind() == K::Boolean) {
    return a.GetKind() == b.GetKind() && a.AsBoolean() == b.AsBoolean();
  }
  if (a.GetKind() == K::Char || b.GetKind() == K::Char) return a.GetKind() == b.GetKind() && a.AsChar() == b.AsChar();
  // Integral kinds may differ in width: a byte 5 matches an int 5.
  if (a.IsIntegral() && b.IsIntegral()) return a.AsInt64() == b.AsInt64() && a.AsUInt64() == b.AsUInt64();
  if (a.IsNumber() && b.IsNumber()) return a.AsDouble() == b.AsDouble();
  return false;
}
}  // namespace

void ConfigContentUpdater::UpdateContents(const ValueRef& target, const PropertyTree& patch) {
  const Type* runtime = target.RuntimeType();
  void* object = target.Address();
  if (!runtime || !object) return;
  if (auto* controller = Contract<IExternalUpdateController>(*runtime, object)) {
    // A refusal covers the whole branch: this update changes neither the object nor anything below
    // it, and no notice follows.
    if (!controller->WantsExternalUpdates()) return;
  }
  // Values are not updated in place.
  if (runtime->IsValueType()) return;

  if (ReflectionUtility::IsListOrArray(runtime)) {
    // Both helpers return false just for refusals made before their first change, so a target
    // whose patch was refused gets no notice.
    if (!UpdateSequence(target, patch, *runtime)) return;
  } else if (ReflectionUtility::IsDictionary(runtime)) {
    if (!UpdateDictionary(target, patch, *runtime)) return;
  } else {
    UpdateObject(target, patch, *runtime);
  }

  if (auto* notifier = Contract<IExternalUpdateNotifier>(*runtime, object)) notifier->UpdatedExternally();
}

// Looks up a field for each patch key. An unknown key is logged and skipped, so one wrong key does
// not hold back the other fields.
void ConfigContentUpdater::UpdateObject(const ValueRef& target, const PropertyTree& patch, const Type& type) {
  // A polymorphic value: its type is not changed by a live update.
  if (patch.Properties().Contains(InstanceTypeKey)) return;

  auto findField = [&](const std::string& key) -> const System::FieldInfo* {
    const System::FieldInfo* field = ConfigNodeReader::FindField(type, key);
    if (!field) Log::ErrorFormat("Could not find field `{0}` for object of type <{1}>", key, type.FullName());
    return field;
  };

  for (const auto& [key, sub] : patch.PropertyTrees()) {
    if (!sub) continue;
    const System::FieldInfo* field = findField(key);
    if (!field) continue;
    const ValueRef slot = target.Field(*field);
    // A null field has no object to patch, so one is read from the patch subtree alone, without
    // values from the merged configuration.
    if (slot.IsNull()) {
      StoreRead(slot, sub, key, type);
    } else {
      UpdateContents(slot, *sub);
    }
  }
  for (const auto& [key, property] : patch.Properties()) {
    if (!property) continue;
    const System::FieldInfo* field = findField(key);
    if (!field) continue;
    AssignText(target.Field(*field), property->Value(), key, type);
  }
}

// The checks come before the first write, so a refused patch leaves the sequence whole. A list may
// grow, an array may not: a list of 3 patched under "1" and "5" needs 6 elements, so 3 are
// appended, and indexes 3 and 4 stay as Append made them.
bool ConfigContentUpdater::UpdateSequence(const ValueRef& target, const PropertyTree& patch, const Type& type) {
  const bool isArray = type.IsArray();
  if (isArray) {
    const System::ArrayOps* ops = type.ArrayOperations();
    if (!ops) {
      Log::Error("Can't parse target sequential object to Array!");
      return false;
    }
    if (ops->rank != 1) {
      Log::ErrorFormat("Only arrays of one dimension can be updated through reflection; <{0}> will not be updated!",
                       type.FullName());
      return false;
    }
  } else if (!type.ListOperations()) {
    Log::Error("Can't parse target sequential object to IList!");
    return false;
  }

  // Every key must be an index before anything is changed.
  const std::size_t count = target.Count();
  std::size_t needed = 0;
  auto account = [&](const std::string& key) {
    const std::optional<std::size_t> index = ParseIndex(key);
    // The largest index is refused because adding 1 to it below would wrap to 0.
    if (!index || *index == std::numeric_limits<std::size_t>::max()) {
      Log::ErrorFormat("The patch key '{0}' for the sequence <{1}> is not an element index. Sequence will not be updated!",
                       key, type.FullName());
      return false;
    }
    if (*index + 1 > needed) needed = *index + 1;
    return true;
  };
  for (const auto& entry : patch.PropertyTrees())
    if (!account(entry.first)) return false;
  for (const auto& entry : patch.Properties())
    if (!account(entry.first)) return false;

  if (needed > count) {
    if (isArray) {
      Log::Error("Dynamic expansion of arrays is not supported through reflection. Array will not be updated!");
      return false;
    }
    // The subtraction cannot wrap, as `needed` is greater than `count` here. The limit keeps one
    // huge index from filling memory.
    if (needed - count > MaxSequenceGrowth) {
      Log::ErrorFormat(
          "The patch asks for {0} elements in the list <{1}> of {2}, more than {3} new ones. List will not be updated!",
          needed, type.FullName(), count, MaxSequenceGrowth);
      return false;
    }
    for (std::size_t i = count; i < needed; ++i) target.Append();
  }

  for (const auto& [key, sub] : patch.PropertyTrees()) {
    if (!sub) continue;
    // The index is parsed a second time; the first pass has proved it valid and the growth has put
    // it in range.
    const ValueRef element = target.Element(*ParseIndex(key));
    if (element.IsNull()) {
      StoreRead(element, sub, key, type);
    } else {
      UpdateContents(element, *sub);
    }
  }
  for (const auto& [key, property] : patch.Properties()) {
    if (!property) continue;
    AssignText(target.Element(*ParseIndex(key)), property->Value(), key, type);
  }
  return true;
}

// Updates values under keys the dictionary already has; a patch key that is not found is skipped
// and nothing is added. Patch keys are text, so the key type must be one that text can be compared
// with or converted to.
bool ConfigContentUpdater::UpdateDictionary(const ValueRef& target, const PropertyTree& patch, const Type& type) {
  const auto arguments = type.GetGenericArguments();
  const Type* keyType = arguments.size() == 2 ? arguments[0] : nullptr;
  if (!keyType || !(keyType->Scalar() == System::ScalarKind::String || keyType->IsEnum() || keyType->IsPrimitive())) {
    Log::ErrorFormat("Can't update contents in dictionary of type <{0}>. The key needs to be a string, enum, or a primitive",
                     type.FullName());
    return false;
  }
  if (!type.DictionaryOperations()) {
    Log::ErrorFormat("Couldn't cast the object of type <{0}> to dictionary", type.FullName());
    return false;
  }

  // The position of the patch key among the dictionary's keys; none when it is not there.
  auto find = [&](const std::string& keyText) -> std::optional<std::size_t> {
    const std::size_t count = target.Count();
    if (keyType->Scalar() == System::ScalarKind::String) {
      for (std::size_t i = 0; i < count; ++i) {
        const std::string* text = target.KeyAt(i).Text();
        if (text && *text == keyText) return i;
      }
      return std::nullopt;
    }
    Boxed key;
    // A text that does not convert to the key type cannot name an existing key, so it counts as
    // absent.
    if (!ConfigNodeReader::TryParseValue(*keyType, keyText, key)) return std::nullopt;
    for (std::size_t i = 0; i < count; ++i)
      if (SameKey(target.KeyAt(i).Box(), key)) return i;
    return std::nullopt;
  };

  for (const auto& [key, sub] : patch.PropertyTrees()) {
    if (!sub) continue;
    const std::optional<std::size_t> index = find(key);
    if (!index) continue;
    const ValueRef value = target.ValueAt(*index);
    if (value.IsNull()) {
      StoreRead(value, sub, key, type);
    } else {
      UpdateContents(value, *sub);
    }
  }
  for (const auto& [key, property] : patch.Properties()) {
    if (!property) continue;
    const std::optional<std::size_t> index = find(key);
    if (!index) continue;
    AssignText(target.ValueAt(*index), property->Value(), key, type);
  }
  return true;
}

// Fills a null slot with an object read from the patch by the slot's declared type. If nothing is
// read, the slot stays null.
void ConfigContentUpdater::StoreRead(const ValueRef& slot, const PropertyTreePtr& sub, std::string_view key,
                                     const Type& owner) {
  const Type& declared = slot.DeclaredType();
  const System::Instance read = ConfigNodeReader::Deserialize(declared, sub);
  if (!read) return;
  if (!slot.Store(read)) {
    Log::ErrorFormat("The patch value under '{0}' of <{1}> is a <{2}>, which does not fit <{3}>; the value is kept.", key,
                     owner.FullName(), read.GetType()->FullName(), declared.FullName());
  }
}

void ConfigContentUpdater::AssignText(const ValueRef& slot, const std::string& text, std::string_view key,
                                      const Type& owner) {
  const Type& declared = slot.DeclaredType();
  // The text null, in any letter case, clears a slot of reference type, strings included: "NULL"
  // leaves a string field null and not four letters long. For a value type the same text goes on
  // to the conversion.
  if (!declared.IsValueType() && IsNullText(text)) {
    slot.SetNull();
    return;
  }
  // A text that does not convert gives the conversion's default, as the deserializer does.
  const Boxed value = ConfigNodeReader::ConvertText(declared, text, key);
  if (!slot.Assign(value)) {
    Log::ErrorFormat("The patch text '{0}' under '{1}' of <{2}> does not fit <{3}>; the value is kept.", text, key,
                     owner.FullName(), declared.FullName());
  }
}

}  // namespace Velmarin::Config
