/*
 * Reads and writes values whose C++ type is known only through descriptors. A ValueView or
 * ValueRef pairs a slot address with its StorageOps; most accessors first call Held, which yields
 * the object inside and its exact type, and then use the list, array, dictionary or field
 * operations of that type. Scalars leave through Box and enter through Assign, which range-checks
 * integers in a sign-and-magnitude form. Failure is reported as an empty view, false, null or
 * zero. Views and references own nothing, so the object behind them has to outlive them.
 */
#include "Platform/Runtime/Value.h"

#include <cmath>
#include <limits>

#include "Platform/Runtime/Instance.h"
#include "Platform/Runtime/Object.h"

namespace System {

namespace {

bool IsSigned(ScalarKind kind) {
  return kind == ScalarKind::SByte || kind == ScalarKind::Int16 || kind == ScalarKind::Int32 || kind == ScalarKind::Int64;
}

// Widens an integer to 64 bits. A UInt64 from 2^63 up keeps its bits but reads as negative, which
// is why ReadUnsigned handles that kind itself. Kinds that are not integers give 0.
std::int64_t ReadSigned(ScalarKind kind, const void* p) {
  switch (kind) {
    case ScalarKind::SByte: return *static_cast<const std::int8_t*>(p);
    case ScalarKind::Int16: return *static_cast<const std::int16_t*>(p);
    case ScalarKind::Int32: return *static_cast<const std::int32_t*>(p);
    case ScalarKind::Int64: return *static_cast<const std::int64_t*>(p);
    case ScalarKind::Byte: return *static_cast<const std::uint8_t*>(p);
    case ScalarKind::UInt16: return *static_cast<const std::uint16_t*>(p);
    case ScalarKind::UInt32: return *static_cast<const std::uint32_t*>(p);
    case ScalarKind::UInt64: return static_cast<std::int64_t>(*static_cast<const std::uint64_t*>(p));
    default: return 0;
  }
}

std::uint64_t ReadUnsigned(ScalarKind kind, const void* p) {
  return IsSigned(kind) ? static_cast<std::uint64_t>(ReadSigned(kind, p))
         : kind == ScalarKind::UInt64 ? *static_cast<const std::uint64_t*>(p)
                                      : static_cast<std::uint64_t>(ReadSigned(kind, p));
}

// An integer taken from a box: its value as a sign and magnitude.
struct Integer {
  // Sign and magnitude together cover the ranges of both Int64 and UInt64, which no single 64-bit
  // integer does.
  bool negative = false;
  std::uint64_t magnitude = 0;
};

// Returns false for boxes that hold no integer, such as strings, booleans and floating-point
// numbers, and leaves the output unchanged.
bool IntegerOf(const Boxed& value, Integer& out) {
  switch (value.GetKind()) {
    case Boxed::Kind::Int32:
    case Boxed::Kind::Int64:
    case Boxed::Kind::Enum: {
      const std::int64_t v = value.AsInt64();
      out.negative = v < 0;
      // Adding 1 before negating avoids overflow at the smallest Int64. For -128 this computes 127
      // + 1 = 128; for -2^63 it gives 2^63, which only the unsigned type can hold.
      out.magnitude = v < 0 ? static_cast<std::uint64_t>(-(v + 1)) + 1 : static_cast<std::uint64_t>(v);
      return true;
    }
    case Boxed::Kind::UInt32:
    case Boxed::Kind::UInt64: out = {false, value.AsUInt64()}; return true;
    case Boxed::Kind::Char: out = {false, value.AsChar()}; return true;
    default: return false;
  }
}

// The magnitude of the minimum is found in the same overflow-free way. For SByte the negative
// limit is 127 + 1 = 128, so -128 fits and -129 does not. A minimum of 0 rejects every negative
// number.
bool Fits(const Integer& v, std::int64_t min, std::uint64_t max) {
  if (v.negative) return min < 0 && v.magnitude <= static_cast<std::uint64_t>(-(min + 1)) + 1;
  return v.magnitude <= max;
}

// Checks the range before it writes, so a value that does not fit leaves the target unchanged. A
// negative value is rebuilt as -(magnitude - 1) - 1: 128 becomes -127 - 1 = -128, and the smallest
// Int64 is reached without overflow.
template <class T>
bool WriteInteger(void* target, const Integer& v) {
  if (!Fits(v, static_cast<std::int64_t>(std::numeric_limits<T>::min()), static_cast<std::uint64_t>(std::numeric_limits<T>::max())))
    return false;
  *static_cast<T*>(target) = v.negative ? static_cast<T>(-static_cast<std::int64_t>(v.magnitude - 1) - 1) : static_cast<T>(v.magnitude);
  return true;
}

bool WriteIntegral(ScalarKind kind, void* target, const Integer& v) {
  switch (kind) {
    case ScalarKind::SByte: return WriteInteger<std::int8_t>(target, v);
    case ScalarKind::Byte: return WriteInteger<std::uint8_t>(target, v);
    case ScalarKind::Int16: return WriteInteger<std::int16_t>(target, v);
    case ScalarKind::UInt16: return WriteInteger<std::uint16_t>(target, v);
    case ScalarKind::Int32: return WriteInteger<std::int32_t>(target, v);
    case ScalarKind::UInt32: return WriteInteger<std::uint32_t>(target, v);
    case ScalarKind::Int64: return WriteInteger<std::int64_t>(target, v);
    case ScalarKind::UInt64: return WriteInteger<std::uint64_t>(target, v);
    default: return false;
  }
}

// Relies on the integer kinds standing together in ScalarKind from SByte to UInt64; another kind
// placed between them would pass as an integer.
bool IsIntegral(ScalarKind kind) { return kind >= ScalarKind::SByte && kind <= ScalarKind::UInt64; }

// The type of the value a slot holds or would hold.
const Type& ValueTypeOf(const StorageOps& storage) {
  const Type& declared = storage.declaredType();
  // For an optional<int> slot this yields Int32 rather than Nullable`1, so scalars convert to the
  // wrapped type.
  if (const Type* underlying = declared.GetNullableUnderlyingType()) return *underlying;
  return declared;
}

}  // namespace

// The target must already be a live object of the given type. Each kind accepts its own set of
// boxes, and a refusal returns false before anything is written.
bool Detail::AssignScalar(const Type& type, void* target, const Boxed& value) {
  using K = Boxed::Kind;
  const ScalarKind kind = type.Scalar();
  switch (kind) {
    case ScalarKind::Boolean:
      if (value.GetKind() != K::Boolean) return false;
      *static_cast<bool*>(target) = value.AsBoolean();
      return true;
    case ScalarKind::Char: {
      // Enum boxes are refused because IntegerOf would accept them. Plain integers pass if they
      // lie in 0..65535.
      if (value.GetKind() == K::Enum) return false;
      Integer v;
      if (!IntegerOf(value, v)) return false;
      return WriteInteger<char16_t>(target, v);
    }
    case ScalarKind::Single:
    case ScalarKind::Double: {
      double d = 0;
      // Any integer or floating-point box converts, with rounding where the target has too few
      // digits: an Int64 above 2^53 may change. Char and enum boxes are refused.
      if (value.GetKind() == K::Single || value.GetKind() == K::Double) {
        d = value.AsDouble();
      } else if (value.GetKind() == K::Int32 || value.GetKind() == K::Int64) {
        d = static_cast<double>(value.AsInt64());
      } else if (value.GetKind() == K::UInt32 || value.GetKind() == K::UInt64) {
        d = static_cast<double>(value.AsUInt64());
      } else {
        return false;
      }
      if (kind == ScalarKind::Single) *static_cast<float*>(target) = static_cast<float>(d);
      else *static_cast<double*>(target) = d;
      return true;
    }
    case ScalarKind::String:
      if (value.GetKind() != K::String) return false;
      *static_cast<std::string*>(target) = value.AsString();
      return true;
    case ScalarKind::Enum: {
      Integer v;
      // The number has to fit the underlying integer type but need not match a named value. An
      // enum box counts by its number; its own enum type is not compared.
      if (value.GetKind() == K::Char || !IntegerOf(value, v)) return false;
      return WriteIntegral(type.EnumUnderlyingKind(), target, v);
    }
    default:
      // An enum box does not turn into a plain integer implicitly, although IntegerOf could read
      // it.
      if (!IsIntegral(kind) || value.GetKind() == K::Enum) return false;
      Integer v;
      if (!IntegerOf(value, v)) return false;
      return WriteIntegral(kind, target, v);
  }
}

// ---- ValueView

ValueView ValueView::OfObject(const Object& object) {
  // The descriptor is that of the dynamic type, so the address must be that of the complete object
  // too; dynamic_cast to void pointer supplies it.
  const Type& type = object.GetType();
  if (!type.InlineStorage()) return {};
  return ValueView(dynamic_cast<const void*>(&object), *type.InlineStorage());
}

// Pointer and type are set or null together, so the accessors test only the pointer before using
// the type. The pointer is mutable even from a const view, because ValueRef writes through it.
void* ValueView::Held(const Type** exact) const {
  *exact = nullptr;
  if (!storage_) return nullptr;
  return storage_->get(slot_, exact);
}

const Type& ValueView::DeclaredType() const { return storage_ ? storage_->declaredType() : Type::Of<Object>(); }

// A view without a slot counts as null, just like an empty slot.
bool ValueView::IsNull() const { return !storage_ || storage_->isNull(slot_); }

const Type* ValueView::RuntimeType() const {
  const Type* exact = nullptr;
  Held(&exact);
  return exact;
}

const void* ValueView::Address() const {
  const Type* exact = nullptr;
  return Held(&exact);
}

// Narrow integers widen to the nearest box kind: a Byte of 200 becomes an unsigned box, an Int16
// of -5 an int box. A null slot gives an empty box.
Boxed ValueView::Box() const {
  const Type* exact = nullptr;
  const void* p = Held(&exact);
  if (!p) return Boxed();
  switch (exact->Scalar()) {
    case ScalarKind::Boolean: return Boxed(*static_cast<const bool*>(p));
    case ScalarKind::Char: return Boxed(*static_cast<const char16_t*>(p));
    case ScalarKind::SByte:
    case ScalarKind::Int16:
    case ScalarKind::Int32: return Boxed(static_cast<int>(ReadSigned(exact->Scalar(), p)));
    case ScalarKind::Byte:
    case ScalarKind::UInt16:
    case ScalarKind::UInt32: return Boxed(static_cast<unsigned>(ReadUnsigned(exact->Scalar(), p)));
    case ScalarKind::Int64: return Boxed(static_cast<long long>(ReadSigned(exact->Scalar(), p)));
    case ScalarKind::UInt64: return Boxed(static_cast<unsigned long long>(ReadUnsigned(exact->Scalar(), p)));
    case ScalarKind::Single: return Boxed(*static_cast<const float*>(p));
    case ScalarKind::Double: return Boxed(*static_cast<const double*>(p));
    case ScalarKind::String: return Boxed(*static_cast<const std::string*>(p));
    // The number is read at the width of the underlying type; reading it as a fixed int would take
    // in neighbouring bytes of a smaller enum.
    case ScalarKind::Enum: return exact->BoxEnum(ReadSigned(exact->EnumUnderlyingKind(), p));
    case ScalarKind::None: break;
  }
  // What is no scalar can be boxed only if it derives from Object. Lists, dictionaries and other
  // plain values give an empty box, so use Count and Element on those.
  if (const void* object = exact->CastTo(p, Type::Of<Object>())) return Boxed::Borrow(*static_cast<const Object*>(object));
  return Boxed();
}

// Returns 0 both for an enum whose value is zero and for something that is no enum or is null;
// check the type where the difference matters.
std::int64_t ValueView::EnumValue() const {
  const Type* exact = nullptr;
  const void* p = Held(&exact);
  if (!p || !exact->IsEnum()) return 0;
  return ReadSigned(exact->EnumUnderlyingKind(), p);
}

// Points at the held string itself, so it goes stale when the slot is changed or its object dies.
const std::string* ValueView::Text() const {
  const Type* exact = nullptr;
  const void* p = Held(&exact);
  if (!p || exact->Scalar() != ScalarKind::String) return nullptr;
  return static_cast<const std::string*>(p);
}

std::size_t ValueView::Count() const {
  const Type* exact = nullptr;
  const void* p = Held(&exact);
  if (!p) return 0;
  // For an array this is the bound of the flat index that Element takes, not the length of one
  // dimension.
  if (const ListOps* list = exact->ListOperations()) return list->count(p);
  if (const ArrayOps* array = exact->ArrayOperations()) return array->count(p);
  if (const DictionaryOps* map = exact->DictionaryOperations()) return map->count(p);
  return 0;
}

// A list counts as one-dimensional; dictionaries and everything else have rank 0.
std::size_t ValueView::Rank() const {
  const Type* exact = nullptr;
  const void* p = Held(&exact);
  if (!p) return 0;
  if (const ArrayOps* array = exact->ArrayOperations()) return array->rank;
  return exact->ListOperations() ? 1 : 0;
}

std::size_t ValueView::Length(std::size_t dimension) const {
  const Type* exact = nullptr;
  const void* p = Held(&exact);
  if (!p) return 0;
  // The dimension goes to the array unchecked, so keep it below Rank(). A list answers 0 for any
  // dimension but the first.
  if (const ArrayOps* array = exact->ArrayOperations()) return array->length(p, dimension);
  if (const ListOps* list = exact->ListOperations()) return dimension == 0 ? list->count(p) : 0;
  return 0;
}

// Lists and arrays of any rank take one flat index. Out of range, or on any other type, the view
// is empty.
ValueView ValueView::Element(std::size_t index) const {
  const Type* exact = nullptr;
  void* p = Held(&exact);
  if (!p) return {};
  if (const ListOps* list = exact->ListOperations()) {
    if (index < list->count(p)) return ValueView(list->at(p, index), *list->element);
  } else if (const ArrayOps* array = exact->ArrayOperations()) {
    if (index < array->count(p)) return ValueView(array->at(p, index), *array->element);
  }
  return {};
}

ValueView ValueView::KeyAt(std::size_t index) const {
  const Type* exact = nullptr;
  void* p = Held(&exact);
  if (!p) return {};
  const DictionaryOps* map = exact->DictionaryOperations();
  // The map operations do not check positions, so this test has to come before keyAt; ValueAt does
  // the same.
  if (!map || index >= map->count(p)) return {};
  return ValueView(map->keyAt(p, index), *map->key);
}

ValueView ValueView::ValueAt(std::size_t index) const {
  const Type* exact = nullptr;
  void* p = Held(&exact);
  if (!p) return {};
  const DictionaryOps* map = exact->DictionaryOperations();
  if (!map || index >= map->count(p)) return {};
  return ValueView(map->valueAt(p, index), *map->value);
}

void* ValueView::FieldSlot(const FieldInfo& field) const {
  const Type* exact = nullptr;
  void* p = Held(&exact);
  if (!p) return nullptr;
  // A field's address is computed from the part of the object that declares it. A field inherited
  // from a base therefore needs the pointer moved to that base first; if the object is not of the
  // declaring type, the cast yields null.
  void* part = exact->CastTo(p, field.DeclaringType());
  return part ? field.Address(part) : nullptr;
}

// Starts at the exact type of the held object and walks up through its bases, so a field in a
// derived type hides one of the same name further up. A null slot has no type and finds nothing.
const FieldInfo* ValueView::FindField(std::string_view name) const {
  for (const Type* t = RuntimeType(); t; t = t->BaseType())
    if (const FieldInfo* field = t->GetDeclaredField(name)) return field;
  return nullptr;
}

ValueView ValueView::Field(const FieldInfo& field) const {
  void* slot = FieldSlot(field);
  return slot ? ValueView(slot, field.Storage()) : ValueView();
}

ValueView ValueView::Field(std::string_view name) const {
  const FieldInfo* field = FindField(name);
  return field ? Field(*field) : ValueView();
}

// ---- ValueRef

ValueRef ValueRef::OfObject(Object& object) {
  // Pairs complete object and dynamic type as ValueView::OfObject does, but from a mutable object.
  const Type& type = object.GetType();
  if (!type.InlineStorage()) return {};
  return ValueRef(dynamic_cast<void*>(&object), *type.InlineStorage());
}

// Tries the cases in a fixed order: null, object reference, scalar into a referenced object, then
// scalar into an inline or optional slot. False means the value was not stored.
bool ValueRef::Assign(const Boxed& value) const {
  if (!storage_) return false;
  // Null succeeds on every kind of slot: pointers and optionals become empty, while an inline slot
  // falls back to its default, so an int becomes 0.
  if (value.IsNull()) {
    storage_->reset(slot_);
    return true;
  }
  if (value.GetKind() == Boxed::Kind::Object) {
    const auto& object = value.ObjectPointer();
    if (!object) return false;
    // An object reference: stored by its dynamic type, checked against the slot.
    std::shared_ptr<void> complete(std::const_pointer_cast<Object>(object), const_cast<void*>(dynamic_cast<const void*>(object.get())));
    // The slot decides: a shared or weak one keeps a reference if the type converts, an inline or
    // optional one copies if the type is exactly its own.
    return storage_->store(slot_, complete, object->GetType());
  }
  if (storage_->kind == StorageKind::Shared || storage_->kind == StorageKind::Weak) {
    // A scalar into a referenced object: only into one that exists.
    const Type* exact = nullptr;
    // Writing goes into the object already there, so every other holder of that object sees the
    // new value.
    void* p = storage_->get(slot_, &exact);
    return p && exact->Scalar() != ScalarKind::None && Detail::AssignScalar(*exact, p, value);
  }
  const Type& type = ValueTypeOf(*storage_);
  if (type.Scalar() == ScalarKind::None) return false;
  if (storage_->kind == StorageKind::Optional && storage_->isNull(slot_)) {
    // Convert first, so that a value that does not fit leaves the slot empty.
    alignas(std::max_align_t) unsigned char scratch[sizeof(std::string)];
    // A string needs a constructed object to assign to, so it is converted in a local string and
    // moved in; the raw bytes of scratch serve the other scalars.
    if (type.Scalar() == ScalarKind::String) {
      std::string text;
      if (!Detail::AssignScalar(type, &text, value)) return false;
      *static_cast<std::string*>(storage_->emplace(slot_)) = std::move(text);
      return true;
    }
    // A trial run whose result is discarded. Assigning 300 to an empty optional<std::uint8_t>
    // fails here, before emplace could leave a 0 behind.
    if (!Detail::AssignScalar(type, scratch, value)) return false;
    void* target = storage_->emplace(slot_);
    return target && Detail::AssignScalar(type, target, value);
  }
  // An inline slot or a filled optional already has its value, so emplace just returns the
  // address; a failed conversion keeps the old value.
  void* target = storage_->emplace(slot_);
  return target && Detail::AssignScalar(type, target, value);
}

void ValueRef::SetNull() const {
  if (storage_) storage_->reset(slot_);
}

bool ValueRef::Store(const Instance& instance) const {
  if (!storage_) return false;
  // An empty instance clears the slot and counts as success, as null does in Assign.
  if (!instance) {
    storage_->reset(slot_);
    return true;
  }
  return storage_->store(slot_, instance.Pointer(), *instance.GetType());
}

// Makes sure the slot holds a value and returns a reference to that value rather than to the slot.
// An existing object is kept, not replaced.
ValueRef ValueRef::Emplace() const {
  if (!storage_) return {};
  void* held = storage_->emplace(slot_);
  if (!held && (storage_->kind == StorageKind::Shared || storage_->kind == StorageKind::Weak)) {
    const Type& declared = storage_->declaredType();
    // An abstract class or an open generic cannot be created, so the caller has to supply a
    // concrete object through Store.
    if (declared.IsAbstract() || declared.ContainsGenericParameters()) return {};
    std::shared_ptr<void> created = declared.CreateDefault();
    if (!created || !storage_->store(slot_, created, declared)) return {};
    // The address is read back from the slot, since Store may have converted the pointer.
    held = storage_->emplace(slot_);
  }
  if (!held) return {};
  const Type* exact = nullptr;
  // An object that was already there may be of a derived type, so the storage is taken from its
  // exact type and not from the slot's declared one.
  storage_->get(slot_, &exact);
  if (!exact || !exact->InlineStorage()) return {};
  return ValueRef(held, *exact->InlineStorage());
}

ValueRef ValueRef::Element(std::size_t index) const {
  // Reuses the checked lookup of the view. The const_cast only restores access, since the element
  // lies in storage this reference may already write.
  ValueView element = ValueView::Element(index);
  return element ? ValueRef(const_cast<void*>(element.Slot()), *element.Storage()) : ValueRef();
}

// Appends a default element and returns a reference to it for filling. References to earlier
// elements may dangle afterwards. An empty optional or pointer slot has no list yet, so call
// Emplace on it first.
ValueRef ValueRef::Append() const {
  const Type* exact = nullptr;
  void* p = Held(&exact);
  if (!p) return {};
  const ListOps* list = exact->ListOperations();
  return list ? ValueRef(list->append(p), *list->element) : ValueRef();
}

ValueRef ValueRef::Add(std::string_view key) const {
  const Type* exact = nullptr;
  void* p = Held(&exact);
  if (!p) return {};
  const DictionaryOps* map = exact->DictionaryOperations();
  if (!map) return {};
  // The map operation reads its key as a std::string, so the view is copied into one that lives
  // through the call.
  const std::string text(key);
  void* value = map->add(p, &text);
  return value ? ValueRef(value, *map->value) : ValueRef();
}

ValueRef ValueRef::ValueAt(std::size_t index) const {
  ValueView value = ValueView::ValueAt(index);
  return value ? ValueRef(const_cast<void*>(value.Slot()), *value.Storage()) : ValueRef();
}

bool ValueRef::Resize(std::span<const std::size_t> lengths) const {
  const Type* exact = nullptr;
  void* p = Held(&exact);
  if (!p) return false;
  const ArrayOps* array = exact->ArrayOperations();
  // The operation trusts the number of lengths, so it must match the rank here: a two-dimensional
  // array takes exactly two.
  if (!array || lengths.size() != array->rank) return false;
  array->resize(p, lengths);
  return true;
}

bool ValueRef::Clear() const {
  const Type* exact = nullptr;
  void* p = Held(&exact);
  if (!p) return false;
  if (const ListOps* list = exact->ListOperations()) {
    list->clear(p);
    return true;
  }
  if (const DictionaryOps* map = exact->DictionaryOperations()) {
    map->clear(p);
    return true;
  }
  if (const ArrayOps* array = exact->ArrayOperations()) {
    // An array has no clear operation; a zero length in every dimension empties it and leaves its
    // rank as it was.
    std::vector<std::size_t> zero(array->rank, 0);
    array->resize(p, zero);
    return true;
  }
  return false;
}

// Returns an empty reference if the held value is null or does not belong to the field's declaring
// type.
ValueRef ValueRef::Field(const FieldInfo& field) const {
  void* slot = FieldSlot(field);
  return slot ? ValueRef(slot, field.Storage()) : ValueRef();
}

ValueRef ValueRef::Field(std::string_view name) const {
  const FieldInfo* field = FindField(name);
  return field ? Field(*field) : ValueRef();
}

}  // namespace System
