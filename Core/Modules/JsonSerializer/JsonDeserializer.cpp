/*
 * Turns a property tree into an instance of a reflected type. DeserializeFromPropertyTree settles
 * the concrete type, creates the object and fills it as an array, list, dictionary or set of
 * fields; child trees come back through the same function, while text leaves are converted by
 * TryParseValueType. One DeserializationArgs travels through the whole recursion with the field
 * cache and the treatment of the text "null". A leaf that does not convert is logged and replaced
 * by a default, so a bad value does not end the read, whereas a dictionary key that is already
 * present throws.
 */
#include "Core/Modules/JsonSerializer/JsonDeserializer.h"

#include <charconv>
#include <cstdint>
#include <limits>
#include <span>
#include <string>
#include <system_error>
#include <type_traits>
#include <vector>

#include "Core/Modules/Foundation/Diagnostics/Exceptions.h"
#include "Core/Modules/Foundation/Utility/ReflectionUtility.h"
#include "Core/Modules/JsonSerializer/ICustomJsonSerialization.h"
#include "Core/Modules/JsonSerializer/JsonObjectUtility.h"
#include "Core/Modules/JsonSerializer/JsonProperty.h"
#include "Core/Modules/JsonSerializer/JsonSerializer.h"
#include "Core/Modules/JsonSerializer/SerializeToJsonAsAttribute.h"
#include "Core/Modules/Logger/Log.h"
#include "Platform/Runtime/Format.h"
#include "Platform/Runtime/IDeserializationCallback.h"
#include "Platform/Runtime/Utf.h"

namespace Velmarin::Serialization::Json {

using System::Boxed;
using System::FieldInfo;
using System::Instance;
using System::ScalarKind;
using System::Type;
using System::ValueRef;
using Utility::ReflectionUtility;

namespace {

// Elements a rectangular array may have beyond the entries its data holds: room for ragged
// rows, none for a length claimed by one row alone.
constexpr std::size_t kArrayAllowance = 1024;

// ---- Text

bool IsWhite(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// The result is a view into the caller's text, so it must not outlive it. Text of white space
// alone comes back empty.
std::string_view TrimWhite(std::string_view text) {
  while (!text.empty() && IsWhite(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsWhite(text.back())) text.remove_suffix(1);
  return text;
}

// Folds ASCII letters only ('A' is 65, plus 32 gives 97, 'a'); bytes of multi-byte characters must
// match exactly.
bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const char x = a[i] >= 'A' && a[i] <= 'Z' ? static_cast<char>(a[i] + 32) : a[i];
    const char y = b[i] >= 'A' && b[i] <= 'Z' ? static_cast<char>(b[i] + 32) : b[i];
    if (x != y) return false;
  }
  return true;
}

// ---- Integers: white space, an optional leading sign, decimal digits.

struct Integer {
  // Sign and magnitude are kept apart so that one struct covers both the lowest signed and the
  // highest unsigned 64-bit value. "-0" gives negative with magnitude 0, which the range checks
  // treat as plain zero.
  bool negative = false;
  std::uint64_t magnitude = 0;
};

// Writes out only on success. White space is allowed around the number but not between sign and
// digits, so "- 5" is refused, and so is "1.0".
bool ParseInteger(std::string_view text, Integer& out) {
  text = TrimWhite(text);
  if (text.empty()) return false;
  Integer value;
  if (text.front() == '+' || text.front() == '-') {
    value.negative = text.front() == '-';
    text.remove_prefix(1);
  }
  if (text.empty()) return false;
  for (const char c : text) {
    if (c < '0' || c > '9') return false;
    const auto digit = static_cast<std::uint64_t>(c - '0');
    // Tests before multiplying, because unsigned arithmetic would wrap unnoticed. With
    // 1844674407370955161 read so far, a further 5 gives exactly the 64-bit maximum and passes,
    // while a 6 lowers the bound to 1844674407370955160 and is refused.
    if (value.magnitude > (std::numeric_limits<std::uint64_t>::max() - digit) / 10) return false;
    value.magnitude = value.magnitude * 10 + digit;
  }
  out = value;
  return true;
}

// Boxes the number as exactly T, or returns false and leaves out untouched; nothing is ever
// truncated to fit. A negative zero skips the first branch, so unsigned types accept it.
template <class T>
bool FitInteger(const Integer& v, Boxed& out) {
  if (v.negative && v.magnitude != 0) {
    if constexpr (std::is_unsigned_v<T>) {
      return false;
    } else {
      // The magnitude of T's lowest value, found without negating that value, which would overflow
      // for 64 bits. For signed char: -(-128 + 1) + 1 = 128.
      const auto limit = static_cast<std::uint64_t>(-(static_cast<std::int64_t>(std::numeric_limits<T>::min()) + 1)) + 1;
      if (v.magnitude > limit) return false;
      // Negates in two steps because a magnitude of 2^63 has no positive signed counterpart:
      // -(2^63 - 1) - 1 reaches the lowest value without overflow.
      out = Boxed(static_cast<T>(-static_cast<std::int64_t>(v.magnitude - 1) - 1));
      return true;
    }
  }
  if (v.magnitude > static_cast<std::uint64_t>(std::numeric_limits<T>::max())) return false;
  out = Boxed(static_cast<T>(v.magnitude));
  return true;
}

// Chooses T from the kind. Enums pass their underlying kind here, and a kind that is no integer is
// a failed conversion.
bool FitKind(ScalarKind kind, const Integer& v, Boxed& out) {
  switch (kind) {
    case ScalarKind::SByte: return FitInteger<signed char>(v, out);
    case ScalarKind::Byte: return FitInteger<unsigned char>(v, out);
    case ScalarKind::Int16: return FitInteger<short>(v, out);
    case ScalarKind::UInt16: return FitInteger<unsigned short>(v, out);
    case ScalarKind::Int32: return FitInteger<int>(v, out);
    case ScalarKind::UInt32: return FitInteger<unsigned>(v, out);
    case ScalarKind::Int64: return FitInteger<long long>(v, out);
    case ScalarKind::UInt64: return FitInteger<unsigned long long>(v, out);
    default: return false;
  }
}

// The value left in place of text that does not convert: zero of the exact type, so that the box
// still matches its slot. Strings and types without a scalar kind get a null box.
Boxed DefaultOf(const Type& type) {
  switch (type.Scalar()) {
    case ScalarKind::Boolean: return Boxed(false);
    case ScalarKind::Char: return Boxed(char16_t{0});
    case ScalarKind::SByte: return Boxed(static_cast<signed char>(0));
    case ScalarKind::Byte: return Boxed(static_cast<unsigned char>(0));
    case ScalarKind::Int16: return Boxed(static_cast<short>(0));
    case ScalarKind::UInt16: return Boxed(static_cast<unsigned short>(0));
    case ScalarKind::Int32: return Boxed(0);
    case ScalarKind::UInt32: return Boxed(0u);
    case ScalarKind::Int64: return Boxed(0ll);
    case ScalarKind::UInt64: return Boxed(0ull);
    case ScalarKind::Single: return Boxed(0.0f);
    case ScalarKind::Double: return Boxed(0.0);
    case ScalarKind::Enum: return type.BoxEnum(0);
    default: return Boxed();
  }
}

// ---- Floating point: every number style of the invariant culture.

constexpr std::string_view kCurrencySign = "\xC2\xA4";  // U+00A4, the invariant currency symbol

// The decimal exponent of the leading digit of "digits[.digits]", moved by `exponent`; used
// to tell an overflow from an underflow.
long long LeadingExponent(std::string_view mantissa, long long exponent) {
  const std::size_t point = mantissa.find('.');
  const std::string_view whole = mantissa.substr(0, point);
  const std::size_t firstWhole = whole.find_first_not_of('0');
  // Counts the whole digits after leading zeros: "0012.5" with exponent 3 has two of them, so the
  // result is 1 + 3 = 4.
  if (firstWhole != std::string_view::npos) return static_cast<long long>(whole.size() - firstWhole) - 1 + exponent;
  // A mantissa of zeros has no leading digit; the very low result makes the caller choose zero
  // rather than infinity, whatever the exponent.
  if (point == std::string_view::npos) return std::numeric_limits<long long>::min() / 2;
  const std::string_view fraction = mantissa.substr(point + 1);
  const std::size_t firstFraction = fraction.find_first_not_of('0');
  if (firstFraction == std::string_view::npos) return std::numeric_limits<long long>::min() / 2;
  // Each zero after the point lowers the result by one: "0.05" has one such zero, giving -1 - 1 =
  // -2, the exponent of 5e-2.
  return -static_cast<long long>(firstFraction) - 1 + exponent;
}

// Works in three passes: marks before the number, the digits with an optional exponent, marks
// after it. All of the text must be used up. "(1,234.5)" reads as -1234.5, since parentheses mean
// a negative number.
bool ParseFloating(std::string_view text, bool single, double& out) {
  const std::string_view s = TrimWhite(text);
  if (s.empty()) return false;
  // Only the whole word counts. "-NaN" goes on to the number passes and fails there for want of
  // digits.
  if (EqualsIgnoreCase(s, "NaN")) {
    out = std::numeric_limits<double>::quiet_NaN();
    return true;
  }
  if (EqualsIgnoreCase(s, "Infinity") || EqualsIgnoreCase(s, "+Infinity") || EqualsIgnoreCase(s, "-Infinity")) {
    out = s.front() == '-' ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
    return true;
  }
  const std::size_t n = s.size();
  std::size_t i = 0;
  bool negative = false, sign = false, open = false, close = false, currency = false;
  // Marks may come in any order, each at most once, with white space between them. The flags are
  // shared with the trailing pass, so "5-" is -5 but "-5-" is refused; a sign and a parenthesis
  // exclude each other.
  for (;;) {
    if (i < n && IsWhite(s[i])) {
      ++i;
    } else if (i < n && (s[i] == '+' || s[i] == '-') && !sign && !open) {
      sign = true;
      negative = s[i++] == '-';
    } else if (i < n && s[i] == '(' && !open && !sign) {
      open = true;
      ++i;
    } else if (!currency && s.substr(i).starts_with(kCurrencySign)) {
      currency = true;
      i += kCurrencySign.size();
    } else {
      break;
    }
  }
  std::string mantissa;
  bool digits = false, point = false;
  // Collects digits and one point. Commas are dropped after the first digit and before the point,
  // without a check of the group sizes, so "1,2,3" reads as 123.
  for (; i < n; ++i) {
    const char c = s[i];
    if (c >= '0' && c <= '9') {
      mantissa += c;
      digits = true;
    } else if (c == ',' && digits && !point) {
      // a thousands separator
    } else if (c == '.' && !point) {
      point = true;
      mantissa += '.';
    } else {
      break;
    }
  }
  // Refuses a lone point or bare marks; ".5" and "5." both have a digit and go on.
  if (!digits) return false;
  long long exponent = 0;
  if (i < n && (s[i] == 'e' || s[i] == 'E')) {
    // Looks ahead with j, and i moves only once an exponent digit is found. In "5e" or "5e+" the
    // 'e' therefore stays unread, and the check for leftover text refuses it.
    std::size_t j = i + 1;
    bool negativeExponent = false;
    if (j < n && (s[j] == '+' || s[j] == '-')) negativeExponent = s[j++] == '-';
    const std::size_t start = j;
    for (; j < n && s[j] >= '0' && s[j] <= '9'; ++j) {
      // Further digits are consumed but no longer counted, which keeps the exponent below 10^9
      // however long the text is.
      if (exponent < 100000000) exponent = exponent * 10 + (s[j] - '0');
    }
    if (j > start) {
      if (negativeExponent) exponent = -exponent;
      i = j;
    } else {
      exponent = 0;
    }
  }
  for (;;) {
    if (i < n && IsWhite(s[i])) {
      ++i;
    } else if (i < n && (s[i] == '+' || s[i] == '-') && !sign && !open) {
      sign = true;
      negative = s[i++] == '-';
    } else if (i < n && s[i] == ')' && open && !close) {
      close = true;
      ++i;
    } else if (!currency && s.substr(i).starts_with(kCurrencySign)) {
      currency = true;
      i += kCurrencySign.size();
    } else {
      break;
    }
  }
  // Leftover text or an unclosed parenthesis fails. A ')' without its '(' is not consumed above,
  // so it counts as leftover.
  if (i != n || open != close) return false;
  if (open) negative = true;

  // std::from_chars takes no plus sign, separator or currency sign, so it gets a rebuilt number.
  // The sign is applied at the end, which also keeps "-0" as negative zero.
  std::string number = mantissa;
  if (exponent != 0) {
    number += 'e';
    number += std::to_string(exponent);
  }
  double value = 0;
  const char* first = number.data();
  const char* last = first + number.size();
  std::from_chars_result result{};
  // A float is parsed as a float: going through double would round twice and could give a
  // neighbouring value. Widening it for the return is exact, and so is the caller's cast back.
  if (single) {
    float f = 0;
    result = std::from_chars(first, last, f);
    value = f;
  } else {
    result = std::from_chars(first, last, value);
  }
  // std::from_chars reports too large and too small with the same error and leaves the value
  // unset. The leading exponent decides: "1e400" becomes infinity and "1e-400" zero, and both
  // count as parsed.
  if (result.ec == std::errc::result_out_of_range) {
    value = LeadingExponent(mantissa, exponent) > 0 ? std::numeric_limits<double>::infinity() : 0.0;
  } else if (result.ec != std::errc() || result.ptr != last) {
    return false;
  }
  out = negative ? -value : value;
  return true;
}

// ---- Characters: one UTF-16 code unit, or its code.

bool SingleCodeUnit(std::string_view text, char16_t& out) {
  // The text must be exactly one code point that fits one code unit. Code points above U+FFFF
  // would need a surrogate pair and are refused, as are empty text and "ab".
  if (text.empty()) return false;
  std::size_t pos = 0;
  const char32_t cp = System::Utf::DecodeAt(text, pos);
  if (pos != text.size() || cp > 0xFFFF) return false;
  out = static_cast<char16_t>(cp);
  return true;
}

// ---- Tree access

JsonObjectType ObjectTypeOf(const StringProperty& leaf) {
  // A leaf that is no JsonProperty carries no JSON kind and is treated as a quoted string.
  const auto* property = dynamic_cast<const JsonProperty*>(&leaf);
  return property ? property->ObjectType() : JsonObjectType::String;
}

// The number of entries of the tree and its sequential descendants down to `levels` levels,
// counting stops once it passes `cap`.
std::size_t CountEntries(const PropertyTree& tree, std::size_t levels, std::size_t cap) {
  std::size_t count = tree.Properties().size() + tree.PropertyTrees().size();
  if (levels <= 1) return count;
  for (const auto& [key, child] : tree.PropertyTrees()) {
    // Besides ending a long count early, this keeps cap - count below from wrapping, as both are
    // unsigned.
    if (count > cap) break;
    if (child) count += CountEntries(*child, levels - 1, cap - count);
  }
  return count;
}

// The type a child tree is read as: a nullable value as its value type.
const Type* ChildType(const Type* type) {
  if (type && type->GetNullableUnderlyingType()) return type->GetNullableUnderlyingType();
  return type;
}

// The instance holds an untyped address of its concrete type, and the System::Object base may lie
// at another address, so the cast goes through the reflected type. A null result makes the later
// dynamic_casts null as well.
System::Object* AsObject(const Instance& instance) {
  if (!instance) return nullptr;
  return static_cast<System::Object*>(instance.GetType()->CastTo(instance.Get(), Type::Of<System::Object>()));
}

// Tells whether the declared type can stand in when the type named by the data does not match it.
bool CanCreate(const Type& type) {
  return !type.IsAbstract() && !type.ContainsGenericParameters() && (type.HasDefaultConstructor() || type.IsScriptableAsset());
}

void LogMismatch(std::string_view name, std::string_view text) {
  Log::ErrorFormat("Can't parse and match type for field: {0} with value '{1}'", name, text);
}

void LogStoreMismatch(std::string_view name, const Instance& value) {
  Log::ErrorFormat("Can't set field {0} to an object of type {1}", name, value.GetType()->FullName());
}

// A leaf converted and assigned to the slot; a value that does not fit is logged.
void AssignLeaf(const ValueRef& slot, const Type* type, std::string_view text, std::string_view name, JsonObjectType objectType) {
  // On a failed conversion the box already holds the type's default, and that is still assigned:
  // "abc" for an Int32 field is logged and 0 is handed to the slot. Null is set only when the slot
  // refuses the box.
  Boxed value;
  const bool converted = JsonDeserializer::TryParseValueType(type, text, value, objectType);
  const bool assigned = slot.Assign(value);
  if (!converted || !assigned) LogMismatch(name, text);
  if (!assigned) slot.SetNull();
}

void StoreChild(const ValueRef& slot, const Instance& value, std::string_view name) {
  if (!slot.Store(value)) LogStoreMismatch(name, value);
}

// Entry `i` of an ordered map, by index, so that a map changed by code the reading runs
// cannot invalidate an iterator.
template <class Map>
const auto& EntryAt(const Map& map, std::size_t i) {
  return *(map.begin() + static_cast<std::ptrdiff_t>(i));
}

// Fills an array that already has its final lengths. Elements are looked up by the text of their
// index, so the order of entries in the data does not matter, and a missing index leaves its
// element as the resize made it. It borrows everything it holds and lives for one call.
class ArrayReader {
 public:
  ArrayReader(const Type& element, std::span<const std::size_t> lengths, const ValueRef& array, DeserializationArgs& args)
      : element_(element), lengths_(lengths), array_(array), args_(args) {}

  void Fill(const PropertyTree& level, std::size_t dimension, std::size_t prefix) {
    const bool last = dimension + 1 == lengths_.size();
    for (std::size_t i = 0; i < lengths_[dimension]; ++i) {
      const std::string key = std::to_string(i);
      // The flat position, last dimension running fastest. With lengths 2 and 3, element [1][2]
      // passes prefix 1 down from the first level and gets 1 * 3 + 2 = 5.
      const std::size_t index = prefix * lengths_[dimension] + i;
      const PropertyTreePtr* child = level.PropertyTrees().Find(key);
      // Above the last dimension only child trees matter. A missing row is skipped, and its
      // elements keep their initial values.
      if (!last) {
        if (child && *child) Fill(**child, dimension + 1, index);
        continue;
      }
      const ValueRef slot = array_.Element(index);
      if (const StringPropertyPtr* leaf = level.Properties().Find(key); leaf && *leaf) {
        AssignLeaf(slot, &element_, (*leaf)->Value(), {}, ObjectTypeOf(**leaf));
      } else if (child && *child) {
        // An element that is itself an array, list or object is read by the general function,
        // which works out its lengths or fields anew.
        StoreChild(slot, JsonDeserializer::DeserializeFromPropertyTree(ChildType(&element_), *child, args_), key);
      }
    }
  }

 private:
  const Type& element_;
  std::span<const std::size_t> lengths_;
  const ValueRef& array_;
  DeserializationArgs& args_;
};

}  // namespace

// ---- Reading a tree

Instance JsonDeserializer::DeserializeFromPropertyTree(const Type* type, const PropertyTreePtr& propertyTree) {
  // Fresh arguments for each outermost call, so the field cache lasts for one read.
  DeserializationArgs args;
  return DeserializeFromPropertyTree(type, propertyTree, args);
}

Instance JsonDeserializer::DeserializeFromPropertyTree(const Type* type, const PropertyTreePtr& propertyTree,
                                                       DeserializationArgs& args) {
  if (!propertyTree) {
    Exceptions::Throw(System::ArgumentNullException("propertyTree", "Property tree cannot be null"));
    return {};
  }
  // Holds the tree while code that reading runs (custom readers, callbacks) might drop it.
  const PropertyTreePtr tree = propertyTree;
  const Type& treeType = Type::Of<PropertyTree>();
  // Remembered because the tag may replace type below, and creation needs both the type asked for
  // and the one chosen.
  const Type* declared = type;

  if (const StringPropertyPtr* tag = tree->Properties().Find(JsonSerializer::InstanceTypeKey);
      tag && *tag && !(*tag)->Value().empty()) {
    // A name that resolves to nothing is passed over without a log entry, and the declared type is
    // used; if there is none either, the null check below reports it.
    const Type* resolved = ReflectionUtility::GetTypeIncludingFormerNames((*tag)->Value());
    // A caller that asks for a tree gets this tree as it is, tag included, unless the tag names a
    // kind of PropertyTree.
    if (type == &treeType && (!resolved || !treeType.IsAssignableFrom(*resolved))) return Instance::Of(tree);
    // A derived type replaces the declared one, and without a declared type the tag alone decides.
    if (resolved && (!type || type->IsAssignableFrom(*resolved))) {
      type = resolved;
    } else if (resolved) {
      // Data must not choose a class the caller did not ask for.
      if (!CanCreate(*type)) {
        Log::ErrorFormat("The type '{0}' named by \"core_InstanceType\" is not a '{1}', which cannot be created itself. The data is not read.",
                         resolved->AssemblyQualifiedName(), type->FullName());
        return {};
      }
      Log::ErrorFormat("The type '{0}' named by \"core_InstanceType\" is not a '{1}'. The data is read as '{1}'.",
                       resolved->AssemblyQualifiedName(), type->FullName());
    }
  }
  if (!type) {
    Exceptions::Throw(System::ArgumentNullException("type", "Type cannot be null when deserializing object"));
    return {};
  }
  // Neither type has fields to fill, so the tree is the result and nothing below it is converted.
  if (type == &Type::Of<System::Object>() || type == &treeType) return Instance::Of(tree);
  // Arrays leave before the general creation because their lengths must be worked out from the
  // data first.
  if (type->IsArray()) return DeserializeArrayFromPropertyTree(type, tree, args);

  Instance created = ReflectionUtility::CreateInstanceOf(declared ? *declared : Type::Of<System::Object>(), type);
  if (!created) return {};
  System::Object* object = AsObject(created);
  // A custom reader replaces all the filling below, and such an object does not get the
  // OnDeserialization call at the end.
  if (auto* custom = dynamic_cast<ICustomJsonSerialization*>(object)) {
    custom->Deserialize(tree);
    return created;
  }
  const ValueRef value = created.Value();
  // Lists return here too, without OnDeserialization; dictionaries and plain objects go on to it.
  if (ReflectionUtility::IsListOrArray(type)) {
    DeserializeListFromPropertyTree(tree, args, value);
    return created;
  }
  if (ReflectionUtility::IsDictionary(type)) {
    DeserializeDictionaryFromPropertyTree(tree, args, value);
  } else {
    // Leaves are set before child trees, whatever their order in the text, so a field that is
    // reached by both ends up with the child tree's value. Keys that match no field are skipped
    // without a log entry.
    const auto& properties = tree->Properties();
    // The size is read anew on each pass, so the loop also ends properly if a setter shrinks the
    // map.
    for (std::size_t i = 0; i < properties.size(); ++i) {
      const auto& [key, entry] = EntryAt(properties, i);
      const StringPropertyPtr leaf = entry;
      if (!leaf) continue;
      if (const FieldInfo* field = GetFieldForKey(*type, key, args))
        ParseAndSetFieldValue(value, *field, leaf->Value(), ObjectTypeOf(*leaf), args);
    }
    const auto& trees = tree->PropertyTrees();
    for (std::size_t i = 0; i < trees.size(); ++i) {
      const auto& [key, entry] = EntryAt(trees, i);
      const PropertyTreePtr sub = entry;
      if (!sub) continue;
      if (const FieldInfo* field = GetFieldForKey(*type, key, args)) {
        const ValueRef slot = value.Field(*field);
        if (slot) StoreChild(slot, DeserializeFromPropertyTree(ChildType(&field->FieldType()), sub, args), field->Name());
      }
    }
  }
  // Comes last, when all fields or entries are in place, so the object can derive state from them.
  if (auto* callback = dynamic_cast<System::Runtime::Serialization::IDeserializationCallback*>(object))
    callback->OnDeserialization(nullptr);
  return created;
}

void JsonDeserializer::DeserializeFromContainer(const Type*, const std::shared_ptr<System::Object>&) {
  throw System::NotSupportedException("This operation is no longer supported, due to Container being removed");
}

// ---- Arrays, lists, dictionaries

Instance JsonDeserializer::DeserializeArrayFromPropertyTree(const Type* type, const PropertyTreePtr& propertyTree,
                                                            DeserializationArgs& args) {
  const Type* element = ReflectionUtility::GetArrayTypeElementType(type);
  const std::size_t rank = type->IsArray() ? type->GetArrayRank() : 0;
  if (!element || rank == 0 || !propertyTree) {
    Log::WarningFormat("Could not fetch array element type from array of type {0}", type->FullName());
    return {};
  }
  const PropertyTreePtr tree = propertyTree;

  // The lengths the data shows: the entries of each level, following the first child.
  std::vector<std::size_t> lengths;
  // Measures by walking down the first child of each level: for a two-dimensional array of two
  // rows whose first row has three entries, the lengths are 2 and 3. Later rows are read up to the
  // first row's length.
  const PropertyTree* level = tree.get();
  lengths.push_back(level->Properties().size() + level->PropertyTrees().size());
  // When the elements are arrays themselves, deeper levels belong to them and are measured when
  // each one is read.
  if (!element->IsArray()) {
    while (lengths.size() < rank && !level->PropertyTrees().empty()) {
      const PropertyTreePtr& first = level->PropertyTrees().begin()->second;
      if (!first || !first->HasSequentialLayout()) break;
      level = first.get();
      lengths.push_back(level->Properties().size() + level->PropertyTrees().size());
    }
  }
  // Too few levels give an array with every length zero. Only data that has entries is logged; an
  // empty array legitimately shows no inner dimensions.
  if (lengths.size() < rank) {
    if (lengths.front() > 0) {
      Log::ErrorFormat("The data of the array of type {0} has {1} of its {2} dimensions; the array is read empty.",
                       type->FullName(), static_cast<int>(lengths.size()), static_cast<int>(rank));
    }
    lengths.assign(rank, 0);
  }

  // Allocation follows the data, never a length claimed by one row alone.
  std::size_t product = 1;
  bool overflow = false;
  for (const std::size_t length : lengths) {
    // Dividing first detects the overflow before the product wraps, and the zero test avoids a
    // division by zero. The flag stays set, so a wrapped product is never used as a size.
    if (length != 0 && product > std::numeric_limits<std::size_t>::max() / length) overflow = true;
    product *= length;
  }
  // With one dimension the length is the entry count itself, so only higher ranks are checked. If
  // 1000 rows are claimed and only the first holds 1000 entries, the product is 1000000 but the
  // count is 2000; 2000 + 1024 is far less, and the array is refused. A full 40 x 40 array counts
  // 1640 against 1600 and passes.
  if (overflow || (rank > 1 && product > kArrayAllowance &&
                   CountEntries(*tree, rank, product) + kArrayAllowance < product)) {
    std::string shown;
    for (const std::size_t length : lengths) shown += (shown.empty() ? "" : " x ") + std::to_string(length);
    Log::ErrorFormat("The data of the array of type {0} claims {1} elements it does not hold; the array is not read.",
                     type->FullName(), shown);
    return {};
  }

  Instance created = ReflectionUtility::CreateInstance(type);
  const ValueRef array = created.Value();
  // The array must have its final size before filling, because the reader addresses elements by
  // position and never appends.
  if (!array || !array.Resize(lengths)) {
    Log::WarningFormat("Could not fetch array element type from array of type {0}", type->FullName());
    return {};
  }
  if (product > 0) ArrayReader(*element, lengths, array, args).Fill(*tree, 0, 0);
  return created;
}

// Appends to the list it is given. Leaves come first and child trees after them, so a list that
// mixes both does not keep the order of its text. Keys serve only for log messages.
void JsonDeserializer::DeserializeListFromPropertyTree(const PropertyTreePtr& propertyTree, DeserializationArgs& args,
                                                       const ValueRef& list) {
  const Type* type = list.RuntimeType();
  if (!propertyTree || !type) return;
  const PropertyTreePtr tree = propertyTree;
  const Type* element = ReflectionUtility::GetArrayTypeElementType(type);
  if (!element) return;
  const auto& properties = tree->Properties();
  for (std::size_t i = 0; i < properties.size(); ++i) {
    const StringPropertyPtr leaf = EntryAt(properties, i).second;
    if (!leaf) continue;
    // The place is taken before the conversion, so a leaf that does not convert still occupies its
    // position and later ones do not move up.
    const ValueRef slot = list.Append();
    if (!slot) return;
    Boxed value;
    const bool converted = TryParseValueType(element, leaf->Value(), value, ObjectTypeOf(*leaf));
    const bool assigned = slot.Assign(value);
    if (!converted || !assigned) LogMismatch(System::Format("array[{0}]", static_cast<unsigned long long>(i)), leaf->Value());
    if (!assigned) slot.SetNull();
  }
  const auto& trees = tree->PropertyTrees();
  for (std::size_t i = 0; i < trees.size(); ++i) {
    const auto& [key, entry] = EntryAt(trees, i);
    const PropertyTreePtr sub = entry;
    if (!sub) continue;
    // The item is read before its slot is appended, so no code run by the nested read can change
    // the list between taking the slot and storing into it.
    const Instance item = DeserializeFromPropertyTree(ChildType(element), sub, args);
    const ValueRef slot = list.Append();
    if (!slot) return;
    StoreChild(slot, item, key);
  }
}

// Leaves the dictionary as it is when its type does not have exactly two generic arguments and
// dictionary operations.
void JsonDeserializer::DeserializeDictionaryFromPropertyTree(const PropertyTreePtr& propertyTree, DeserializationArgs& args,
                                                             const ValueRef& dictionary) {
  const Type* type = dictionary.RuntimeType();
  if (!propertyTree || !type) return;
  const auto arguments = type->GetGenericArguments();
  const System::DictionaryOps* ops = type->DictionaryOperations();
  if (arguments.size() != 2 || !ops) return;
  const PropertyTreePtr tree = propertyTree;
  const Type& keyType = *arguments[0];
  const Type& valueType = *arguments[1];

  // The slot of a new entry; a key that is there already is refused as the dictionary's
  // own add operation refuses it.
  auto add = [&](const std::string& text) -> ValueRef {
    // Keys are converted as strings, so for character keys "7" is the digit and not code 7. A key
    // that does not convert is logged and becomes the default; two such Int32 keys both become 0,
    // and the second one throws as a duplicate.
    const Boxed key = GetSerializedValue(&keyType, text, "key", JsonObjectType::String);
    void* slot = nullptr;
    if (keyType.Scalar() == ScalarKind::String) {
      // String keys are handed over directly; other key types are first built in storage of their
      // own, because add takes the address of a real key.
      const std::string keyText = key.IsNull() ? std::string() : key.AsString();
      slot = ops->add(dictionary.Address(), &keyText);
    } else if (std::shared_ptr<void> keyValue = keyType.CreateDefault(); keyValue && keyType.InlineStorage()) {
      ValueRef(keyValue.get(), *keyType.InlineStorage()).Assign(key);
      slot = ops->add(dictionary.Address(), keyValue.get());
    }
    if (!slot) throw System::ArgumentException("An item with the same key has already been added. Key: " + text);
    // Points into the dictionary, so each slot is filled before the next add.
    return ValueRef(slot, *ops->value);
  };

  const auto& properties = tree->Properties();
  for (std::size_t i = 0; i < properties.size(); ++i) {
    const auto& [key, entry] = EntryAt(properties, i);
    const StringPropertyPtr leaf = entry;
    if (!leaf) continue;
    const std::string keyText = key;
    AssignLeaf(add(keyText), &valueType, leaf->Value(), "value", ObjectTypeOf(*leaf));
  }
  const auto& trees = tree->PropertyTrees();
  for (std::size_t i = 0; i < trees.size(); ++i) {
    const auto& [key, entry] = EntryAt(trees, i);
    const PropertyTreePtr sub = entry;
    if (!sub) continue;
    // Copied because key refers into the tree's map, which code run by the nested read may change
    // before the key is used.
    const std::string keyText = key;
    // Read before the key is added, so a nested read that throws leaves no unfilled entry behind.
    const Instance value = DeserializeFromPropertyTree(ChildType(&valueType), sub, args);
    StoreChild(add(keyText), value, "value");
  }
}

// ---- Fields and leaves

const FieldInfo* JsonDeserializer::GetFieldForKey(const Type& type, std::string_view key, DeserializationArgs& args) {
  // Works out the fields of a type once per read, however many objects of that type the tree
  // holds.
  auto [it, added] = args.fieldCache.try_emplace(&type);
  if (added) it->second = JsonObjectUtility::GetSerializableFields(&type);
  const std::vector<const FieldInfo*>& fields = it->second;
  // Separate passes give a fixed precedence: current name, then alias, then former name. A key
  // "speed" thus goes to the field now called that, even if an earlier field once had the name.
  for (const FieldInfo* field : fields)
    if (field->Name() == key) return field;
  for (const FieldInfo* field : fields) {
    const auto* alias = field->GetAttribute<SerializeToJsonAsAttribute>();
    if (alias && alias->Alias == key) return field;
  }
  // A name the field had before (FormerlyNamed) still reads into it.
  for (const FieldInfo* field : fields) {
    for (const std::string& former : field->FormerNames())
      if (former == key) return field;
  }
  // Null tells the caller to skip the key.
  return nullptr;
}

void JsonDeserializer::ParseAndSetFieldValue(const ValueRef& object, const FieldInfo& field, std::string_view text,
                                             JsonObjectType objectType, const DeserializationArgs& args) {
  const ValueRef slot = object.Field(field);
  if (!slot) return;
  // Compares the text alone, without regard to objectType. Only object fields pass through here;
  // list, array and dictionary elements go straight to the conversion.
  if (args.stringNullTreatment == StringNullTreatment::Default && text == "null") {
    slot.SetNull();
    return;
  }
  AssignLeaf(slot, &field.FieldType(), text, field.Name(), objectType);
}

// Returns the box even after a failed conversion, so the caller gets the type's default and the
// log the reason.
Boxed JsonDeserializer::GetSerializedValue(const Type* type, std::string_view text, std::string_view fieldName,
                                           JsonObjectType objectType) {
  Boxed value;
  if (!TryParseValueType(type, text, value, objectType)) LogMismatch(fieldName, text);
  return value;
}

// Converts text by the target's scalar kind; objectType matters only for characters and for types
// without a scalar kind. On false the box holds the type's default, or null if there is no type.
bool JsonDeserializer::TryParseValueType(const Type* type, std::string_view text, Boxed& value, JsonObjectType objectType) {
  value = Boxed();
  if (!type) return false;
  if (type->GetNullableUnderlyingType()) type = type->GetNullableUnderlyingType();
  const ScalarKind kind = type->Scalar();
  switch (kind) {
    case ScalarKind::Boolean: {
      std::string_view trimmed = text;
      while (!trimmed.empty() && (IsWhite(trimmed.front()) || trimmed.front() == '\0')) trimmed.remove_prefix(1);
      while (!trimmed.empty() && (IsWhite(trimmed.back()) || trimmed.back() == '\0')) trimmed.remove_suffix(1);
      const bool isTrue = EqualsIgnoreCase(trimmed, "true");
      // The box is false for "false" and for unreadable text alike; only the return value tells
      // them apart. "1" is not accepted as true.
      value = Boxed(isTrue);
      return isTrue || EqualsIgnoreCase(trimmed, "false");
    }
    case ScalarKind::Char: {
      char16_t unit = 0;
      Integer code;
      // The writer writes characters as codes, so a Number leaf is a code ("7" is U+0007).
      if (objectType != JsonObjectType::Number && SingleCodeUnit(text, unit)) {
        value = Boxed(unit);
        return true;
      }
      // Reached by Number leaves and by strings that are not a single character, so 65 and "65"
      // both give 'A'. Codes above 65535 are refused.
      if (ParseInteger(text, code) && (!code.negative || code.magnitude == 0) && code.magnitude <= 0xFFFF) {
        value = Boxed(static_cast<char16_t>(code.magnitude));
        return true;
      }
      value = DefaultOf(*type);
      return false;
    }
    case ScalarKind::Single:
    case ScalarKind::Double: {
      double number = 0;
      const bool single = kind == ScalarKind::Single;
      const bool parsed = ParseFloating(text, single, number);
      if (!parsed) number = 0;
      value = single ? Boxed(static_cast<float>(number)) : Boxed(number);
      return parsed;
    }
    case ScalarKind::SByte:
    case ScalarKind::Byte:
    case ScalarKind::Int16:
    case ScalarKind::UInt16:
    case ScalarKind::Int32:
    case ScalarKind::UInt32:
    case ScalarKind::Int64:
    case ScalarKind::UInt64: {
      Integer number;
      // Text can parse and still not fit: "300" for a Byte is refused and gives 0 instead of
      // wrapping to 44.
      if (ParseInteger(text, number) && FitKind(kind, number, value)) return true;
      value = DefaultOf(*type);
      return false;
    }
    case ScalarKind::String:
      value = Boxed(text);
      return true;
    case ScalarKind::Enum: {
      Integer number;
      Boxed fitted;
      // Numbers are tried before names and only have to fit the underlying kind; whether a member
      // with that value exists is not checked here.
      if (ParseInteger(text, number) && FitKind(type->EnumUnderlyingKind(), number, fitted)) {
        value = type->BoxEnum(fitted.AsInt64());
        return true;
      }
      std::int64_t named = 0;
      if (type->TryGetEnumValue(text, named)) {
        value = type->BoxEnum(named);
        return true;
      }
      value = DefaultOf(*type);
      return false;
    }
    case ScalarKind::None:
      break;
  }
  // Only types without a scalar kind get here, such as a field declared as a general object.
  // Strings, numbers and booleans are offered to the slot as text, and the slot decides whether it
  // takes them.
  switch (objectType) {
    case JsonObjectType::String:
    case JsonObjectType::Number:
    case JsonObjectType::Boolean: value = Boxed(text); return true;
    // These kinds leave the box null and still count as converted, so the slot is offered null
    // without a conversion failure.
    case JsonObjectType::Object:
    case JsonObjectType::Array:
    case JsonObjectType::Null: return true;
  }
  // Reached only when objectType holds none of the listed values.
  throw System::ArgumentOutOfRangeException("jsonObjectType");
}

}  // namespace Velmarin::Serialization::Json
