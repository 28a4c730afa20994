#include "Core/Modules/JsonSerializer/JsonParser.h"

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <typeinfo>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "Core/Modules/JsonSerializer/ByteScan.h"
#include "Core/Modules/JsonSerializer/InvalidJsonFormatException.h"
#include "Core/Modules/JsonSerializer/Json.h"
#include "Core/Modules/JsonSerializer/JsonNodeSlabs.h"
#include "Core/Modules/JsonSerializer/JsonProperty.h"
#include "Core/Modules/JsonSerializer/JsonTextBuffer.h"
#include "Core/Modules/JsonSerializer/JsonUtility.h"
#include "Core/Modules/Logger/Log.h"
#include "Platform/Runtime/Exception.h"
#include "Platform/Runtime/Format.h"
#include "Platform/Runtime/Utf.h"

namespace Velmarin::Serialization::Json {

namespace {

constexpr std::size_t npos = std::string_view::npos;

// Byte classes of the reader's fast paths.
enum ByteClass : std::uint8_t {
  kPlain = 0,      // part of an unquoted token
  kWhite = 1,      // ASCII white space
  kStructure = 2,  // " \ , : { } [ ]
  kHigh = 3,       // a byte of a multi-byte character
};

constexpr std::array<std::uint8_t, 256> MakeByteClasses() {
  std::array<std::uint8_t, 256> t{};
  for (int c : {0x09, 0x0A, 0x0B, 0x0C, 0x0D, 0x20}) t[c] = kWhite;
  for (int c : {'"', '\\', ',', ':', '{', '}', '[', ']'}) t[c] = kStructure;
  for (int c = 0x80; c < 0x100; ++c) t[c] = kHigh;
  return t;
}
constexpr std::array<std::uint8_t, 256> kByteClass = MakeByteClasses();

// Bytes that end a run of quoted text.
constexpr std::array<bool, 256> MakeQuotedStops() {
  std::array<bool, 256> t{};
  t['"'] = true;
  t['\\'] = true;
  return t;
}
constexpr std::array<bool, 256> kQuotedStop = MakeQuotedStops();

// The bytes that end a run of quoted text: a quote or a backslash.
struct QuotedStops {
#if defined(__SSE2__)
  static unsigned Sixteen(const char* at) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
    return static_cast<unsigned>(_mm_movemask_epi8(
        _mm_or_si128(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('"')), _mm_cmpeq_epi8(bytes, _mm_set1_epi8('\\')))));
  }
#endif
  static std::uint64_t Eight(std::uint64_t word) {
    using Detail::EveryByte;
    constexpr std::uint64_t kOnes = EveryByte(1);
    const std::uint64_t quotes = word ^ EveryByte('"');
    const std::uint64_t backslashes = word ^ EveryByte('\\');
    // A zero byte in either word marks a stop.
    return (((quotes - kOnes) & ~quotes) | ((backslashes - kOnes) & ~backslashes)) & Detail::HighBits;
  }
  static bool One(unsigned char c) { return kQuotedStop[c]; }
};

// The offset of the first quote or backslash at or after `from`, or `size`. Quoted text is
// most of a configuration document.
std::size_t FindQuotedStop(const char* data, std::size_t from, std::size_t size) {
  return Detail::FindFirstStop<QuotedStops>(data, from, size);
}

// White space as number parsing of the runtime allows it around a hexadecimal number.
constexpr bool IsNumberWhite(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The four characters after "\u" as a number (white space around the digits allowed).
bool ParseHexUnit(std::string_view text, char16_t& unit) {
  std::size_t from = 0, to = text.size();
  while (from < to && IsNumberWhite(text[from])) ++from;
  while (to > from && IsNumberWhite(text[to - 1])) --to;
  if (from == to) return false;
  unsigned value = 0;
  for (std::size_t k = from; k < to; ++k) {
    const int digit = HexValue(text[k]);
    if (digit < 0) return false;
    value = value * 16 + static_cast<unsigned>(digit);
  }
  unit = static_cast<char16_t>(value);
  return true;
}

constexpr bool IsHighSurrogate(char32_t u) { return u >= 0xD800 && u <= 0xDBFF; }
constexpr bool IsLowSurrogate(char32_t u) { return u >= 0xDC00 && u <= 0xDFFF; }

// The text of a token once it contained an escape. Escaped UTF-16 code units are joined
// into code points; a surrogate without its partner becomes U+FFFD.
class TokenBuffer {
 public:
  bool Active() const { return active_; }
  void Start(std::string_view soFar) {
    active_ = true;
    pendingHigh_ = 0;
    text_.assign(soFar.data(), soFar.size());
  }
  void Append(std::string_view bytes) {
    if (pendingHigh_) FlushPending();
    text_.append(bytes.data(), bytes.size());
  }
  void Append(char c) {
    if (pendingHigh_) FlushPending();
    text_ += c;
  }
  void AppendUnit(char16_t unit) {
    if (pendingHigh_) {
      if (IsLowSurrogate(unit)) {
        const char32_t cp = 0x10000 + ((static_cast<char32_t>(pendingHigh_) - 0xD800) << 10) + (unit - 0xDC00);
        pendingHigh_ = 0;
        System::Utf::AppendCodePoint(text_, cp);
        return;
      }
      FlushPending();
    }
    if (IsHighSurrogate(unit)) {
      pendingHigh_ = unit;
    } else if (IsLowSurrogate(unit)) {
      System::Utf::AppendCodePoint(text_, 0xFFFD);
    } else {
      System::Utf::AppendCodePoint(text_, unit);
    }
  }
  // The text, ending the buffer.
  std::string Take() {
    if (pendingHigh_) FlushPending();
    active_ = false;
    return std::move(text_);
  }
  void Reset() {
    active_ = false;
    pendingHigh_ = 0;
  }

 private:
  void FlushPending() {
    pendingHigh_ = 0;
    System::Utf::AppendCodePoint(text_, 0xFFFD);
  }

  std::string text_;
  char16_t pendingHigh_ = 0;
  bool active_ = false;
};

// The JSON type of an unquoted value, or none when it is no JSON literal.
inline bool ClassifyBare(std::string_view text, JsonObjectType& type) {
  if (!text.empty() && text[0] >= 'a') {
    if (text == "true" || text == "false") {
      type = JsonObjectType::Boolean;
      return true;
    }
    if (text == "null") {
      type = JsonObjectType::Null;
      return true;
    }
    return false;
  }
  if (JsonUtility::IsValidJsonNumber(text)) {
    type = JsonObjectType::Number;
    return true;
  }
  return false;
}

// Whether a text may stand in JSON without quotes.
bool IsRawLiteral(std::string_view text) {
  JsonObjectType type{};
  return ClassifyBare(text, type);
}

class Reader {
 public:
  explicit Reader(std::string_view json) : json_(json), data_(json.data()), size_(json.size()) {}

  // One level from `start`. `closed` tells whether its closing bracket was read; when it
  // was not, the text ended inside the level.
  PropertyTreePtr ParseLevel(std::size_t start, std::size_t& end, int depth, bool& closed);

 private:
  std::size_t TranslateEscape(std::size_t i, char32_t cp, std::size_t width, TokenBuffer& buffer) const;
  // Adds the pending properties, then raises the format error.
  [[noreturn]] void FailAt(std::size_t i, std::string_view format, std::string_view character = {});
  std::string Excerpt(std::size_t bytePos, std::size_t& position) const;

  // A wide object's new keys are looked up in an index far larger than the caches. Their
  // additions wait a few values, so the memory each one probes has arrived by then (it was
  // asked for when its key was read). They are made, in order, before anything else can be
  // seen: a log line, an error, a child level, the end of the level.
  void Defer(PropertyTree& tree, std::string_view key, bool keyIsOwn, StringPropertyPtr property);
  void AddPending();
  struct Pending {
    std::string_view key;
    std::string ownKey;  // a key that contained an escape
    StringPropertyPtr property;
  };
  static constexpr std::size_t kDeferFrom = 64;
  static constexpr std::size_t kDeferred = 32;
  PropertyTree* pendingTree_ = nullptr;
  std::array<Pending, kDeferred> pending_;
  std::size_t pendingCount_ = 0;

  std::string_view json_;
  const char* data_;
  std::size_t size_;
  // The nodes and leaves of this document lie together, in reading order.
  Detail::NodeSlabs slabs_;
};

PropertyTreePtr Reader::ParseLevel(std::size_t start, std::size_t& end, int depth, bool& closed) {
  closed = false;
  end = start;
  auto tree = slabs_.Make<PropertyTree>();
  const bool isArray = start >= 1 && start <= size_ && data_[start - 1] == '[';

  // The running index of a list, kept as its decimal text: counting on in place costs less
  // than formatting every index anew.
  char indexText[24] = {'0'};
  std::size_t indexLength = 1;
  std::string_view key = isArray ? std::string_view(indexText, 1) : std::string_view();
  // After a list's comma: the next element's key is the next index.
  auto nextIndex = [&] {
    std::size_t k = indexLength;
    while (k > 0 && indexText[k - 1] == '9') indexText[--k] = '0';
    if (k > 0) {
      ++indexText[k - 1];
    } else {  // 9, 99, ... became 0, 00, ...: one digit more
      indexText[0] = '1';
      indexText[indexLength++] = '0';
    }
    key = std::string_view(indexText, indexLength);
  };
  // The key is the array's running index (not a quoted key, which an array may hold
  // after an element that ended without a comma).
  bool keyIsIndex = isArray;
  std::string keyStore;  // a key that contained an escape
  bool keyOpen = false;
  bool valueQuoted = false;
  std::size_t count = 0;
  TokenBuffer buffer;
  bool escape = false;
  bool inQuotes = false;
  std::size_t tokenStart = npos;
  std::size_t valueEnd = npos;
  bool expectingValue = isArray;

  std::size_t i = start;

  // The elements of a list that are plain values or strings without escapes, each ending
  // right at its comma or at the closing bracket (the common case), are read here without
  // the general state machine below. Anything else (white space before a comma, an escape,
  // a nested level, a token that is no literal, the end of the text) is left to the general
  // reading, which then goes on from exactly the state it would have reached itself: after
  // a comma, expecting the next element. Returns true when it read the closing bracket.
  auto readSimpleElements = [&]() -> bool {
    // The position and the text are kept in locals: the state shared with the general
    // reading lives in memory, which every byte the leaves store could change as far as the
    // compiler knows, so it would be read again for each byte scanned. They are handed back
    // on leaving.
    const char* const data = data_;
    const std::size_t size = size_;
    PropertyTree& node = *tree;
    std::size_t at = i;
    std::size_t read = 0;  // bytes of the elements read here
    const auto leave = [&](bool listClosed) {
      i = at;
      count += read;
      return listClosed;
    };
    for (;;) {
      while (at < size && kByteClass[static_cast<unsigned char>(data[at])] == kWhite) ++at;
      if (at >= size) return leave(false);
      const auto first = static_cast<unsigned char>(data[at]);
      std::size_t from = 0, stop = 0;
      JsonObjectType type = JsonObjectType::String;
      if (first == '"') {
        from = at + 1;
        stop = FindQuotedStop(data, from, size);
        if (stop >= size || data[stop] != '"') return leave(false);
      } else if (first == '-' || static_cast<unsigned char>(first - '0') < 10) {
        // A number is read by its grammar in one pass; it must end where its token ends.
        from = at;
        stop = JsonUtility::NumberEnd(data, at, size);
        if (stop >= size || kByteClass[static_cast<unsigned char>(data[stop])] == kPlain) return leave(false);
        type = JsonObjectType::Number;
      } else if (kByteClass[first] == kPlain) {
        from = at;
        stop = at + 1;
        while (stop < size && kByteClass[static_cast<unsigned char>(data[stop])] == kPlain) ++stop;
        if (stop >= size || !ClassifyBare(std::string_view(data + from, stop - from), type)) return leave(false);
      } else {
        return leave(false);
      }
      const std::size_t delimiter = first == '"' ? stop + 1 : stop;
      if (delimiter >= size || (data[delimiter] != ',' && data[delimiter] != ']')) return leave(false);
      node.AddNewElement(key, slabs_.Make<JsonProperty>(std::in_place, std::string_view(data + from, stop - from), type));
      read += delimiter + 1 - at;
      at = delimiter + 1;
      if (data[delimiter] == ']') {
        end = delimiter;
        node.SetHasSequentialLayout(true);
        closed = true;
        return leave(true);
      }
      nextIndex();
    }
  };
  if (isArray && readSimpleElements()) return tree;

  while (i < size_) {
    const auto c = static_cast<unsigned char>(data_[i]);
    const std::uint8_t cls = kByteClass[c];

    // Inside quotes: every character up to the next quote or backslash belongs to the token.
    if (inQuotes && !escape && !kQuotedStop[c]) {
      const std::size_t runEnd = FindQuotedStop(data_, i + 1, size_);
      if (buffer.Active()) buffer.Append(json_.substr(i, runEnd - i));
      count += runEnd - i;
      i = runEnd;
      continue;
    }

    std::size_t width = 1;
    char32_t cp = c;
    bool white = cls == kWhite;
    if (cls == kHigh) {
      std::size_t next = i;
      cp = System::Utf::DecodeAt(json_, next);
      width = next - i;
      white = !inQuotes && System::Utf::IsWhiteSpace(cp);
    }

    if (white && !inQuotes) {
      if (expectingValue && tokenStart != npos && valueEnd == npos) valueEnd = i;
      i += width;
      continue;
    }
    ++count;

    if (escape) {
      escape = false;
      AddPending();  // a broken escape is an error
      i = TranslateEscape(i, cp, width, buffer);
      continue;
    }

    if (c == '\\') {
      if (tokenStart == npos)
        FailAt(i, "JSON error at '{0}' '{1}': Read a '\\' character outside of any key or value, this is not allowed.");
      if (!buffer.Active()) buffer.Start(json_.substr(tokenStart, i - tokenStart));
      escape = true;
      ++i;
      continue;
    }

    // The end of a value.
    if (count >= 2 && expectingValue && (c == ',' || c == '}' || c == ']')) {
      // The text is the token's own bytes of the input, or the buffer once it held an escape.
      std::string unescaped;
      std::string_view text;
      const bool escaped = buffer.Active();
      if (escaped) {
        unescaped = buffer.Take();
        text = unescaped;
      } else {
        if (tokenStart == npos) {
          FailAt(i,
                 "JSON error at '{0}' '{2}': Read a '{1}' character, "
                 "but there is no value before it, this is not allowed.",
                 json_.substr(i, 1));
        }
        const std::size_t stop = valueEnd == npos ? i : valueEnd;
        text = json_.substr(tokenStart, stop - tokenStart);
      }
      JsonObjectType type = JsonObjectType::String;
      if (!valueQuoted && !ClassifyBare(text, type)) {
        AddPending();
        Log::ErrorFormat(
            "The value {0} is not a proper unescaped value in JSON. This will throw exceptions in future updates",
            text);
        type = JsonObjectType::String;
      }
      // The leaf's text is made in place, not moved through temporaries.
      auto property = escaped ? slabs_.Make<JsonProperty>(std::move(unescaped), type)
                              : slabs_.Make<JsonProperty>(std::in_place, text, type);
      // An array's running indices are each new, so they need no lookup.
      if (keyIsIndex) {
        tree->AddNewElement(key, std::move(property));
      } else if (!isArray && tree->Properties().size() >= kDeferFrom) {
        Defer(*tree, key, !keyStore.empty() && key.data() == keyStore.data(), std::move(property));
      } else {
        tree->AddReadProperty(key, std::move(property));
      }
      valueQuoted = false;
      expectingValue = false;
      buffer.Reset();
      valueEnd = npos;
      tokenStart = npos;
      key = {};
    }

    switch (c) {
      case '"':
        if (expectingValue) {
          if (inQuotes) {
            valueEnd = i;
            inQuotes = false;
            valueQuoted = true;
          } else {
            if (tokenStart != npos) {
              FailAt(i,
                     "JSON error at '{0}' '{1}': Read a '\"' character, "
                     "but currently parsing unenquoted value, this is not allowed!");
            }
            tokenStart = i + 1;
            inQuotes = true;
          }
        } else if (keyOpen) {
          if (buffer.Active()) {
            keyStore = buffer.Take();
            key = keyStore;
          } else {
            key = json_.substr(tokenStart, i - tokenStart);
          }
          keyIsIndex = false;
          // A wide object looks the key up in a large index: that memory arrives while the
          // value is read.
          tree->Properties().Prefetch(key);
          buffer.Reset();
          tokenStart = npos;
          inQuotes = false;
          keyOpen = false;
        } else {
          keyOpen = true;
          inQuotes = true;
          tokenStart = i + 1;
        }
        ++i;
        break;
      case ',':
        ++i;
        if (isArray) {
          nextIndex();
          keyIsIndex = true;
          expectingValue = true;
          if (readSimpleElements()) return tree;
        }
        break;
      case ':':
        if (key.empty()) FailAt(i, "JSON error at '{0}' '{1}': Read a ':' character, but there is no key before it.");
        expectingValue = true;
        ++i;
        break;
      case '{':
      case '[': {
        AddPending();
        if (depth >= JsonParser::MaxDepth) {
          FailAt(i, System::Format("JSON error at '{{0}}' '{{1}}': "
                                   "Objects and arrays are nested deeper than {0} levels, this is not supported.",
                                   JsonParser::MaxDepth));
        }
        std::size_t childEnd = 0;
        bool childClosed = false;
        PropertyTreePtr child = ParseLevel(i + 1, childEnd, depth + 1, childClosed);
        if (key.empty()) {
          // The child is this call's result: its closing bracket is the one to report.
          if (childClosed) end = childEnd;
          closed = childClosed;
          return child;
        }
        if (keyIsIndex) {
          tree->AddNewElementTree(key, std::move(child));
        } else {
          tree->AddReadPropertyTree(key, std::move(child));
        }
        key = {};
        expectingValue = false;
        // The text ended inside the child: nothing is left to read at this level.
        if (!childClosed) return tree;
        i = childEnd + 1;
        break;
      }
      case ']':
        AddPending();
        end = i;
        tree->SetHasSequentialLayout(true);
        closed = true;
        return tree;
      case '}':
        AddPending();
        end = i;
        closed = true;
        return tree;
      default: {
        if (!keyOpen && !expectingValue) {
          FailAt(i,
                 "JSON error at '{0}' '{2}': Read a '{1}' character, "
                 "but because currently not parsing neither key, nor value, this is not allowed.",
                 json_.substr(i, width));
        }
        if (expectingValue && tokenStart == npos) tokenStart = i;
        // The rest of the run of plain characters takes the same branch.
        std::size_t runEnd = i + width;
        while (runEnd < size_ && kByteClass[static_cast<unsigned char>(data_[runEnd])] == kPlain) ++runEnd;
        if (buffer.Active()) buffer.Append(json_.substr(i, runEnd - i));
        count += runEnd - i - 1;
        i = runEnd;
        break;
      }
    }
  }
  AddPending();
  return tree;
}

std::size_t Reader::TranslateEscape(std::size_t i, char32_t cp, std::size_t width, TokenBuffer& buffer) const {
  switch (cp) {
    case '"': buffer.Append('"'); break;
    case '\\': buffer.Append('\\'); break;
    case '/': buffer.Append('/'); break;
    case 'b': buffer.Append('\b'); break;
    case 'f': buffer.Append('\f'); break;
    case 'n': buffer.Append('\n'); break;
    case 'r': buffer.Append('\r'); break;
    case 't': buffer.Append('\t'); break;
    case 'u': {
      // The next four UTF-16 code units; fewer when the text ends first.
      std::size_t p = i + 1;
      std::size_t units = 0;
      bool ascii = true;
      while (units < 4 && p < size_) {
        if (static_cast<unsigned char>(data_[p]) < 0x80) {
          ++p;
          ++units;
        } else {
          ascii = false;
          units += System::Utf::DecodeAt(json_, p) >= 0x10000 ? 2 : 1;
        }
      }
      const std::string_view digits = json_.substr(i + 1, p - (i + 1));
      char16_t unit = 0;
      if (units < 4 || !ascii || !ParseHexUnit(digits, unit)) {
        throw InvalidJsonFormatException(System::Format(
            "The incoming unicode sequence '0x{0}' can not be parsed to an integer!", std::string(digits)));
      }
      buffer.AppendUnit(unit);
      return p;
    }
    default: {
      std::string character;
      System::Utf::AppendCodePoint(character, cp);
      throw InvalidJsonFormatException(
          System::Format("The incoming character '{0}' ({1}) is not a valid escaped character!", character,
                         static_cast<std::uint32_t>(cp)));
    }
  }
  return i + width;
}

void Reader::Defer(PropertyTree& tree, std::string_view key, bool keyIsOwn, StringPropertyPtr property) {
  if (pendingCount_ == kDeferred) AddPending();
  Pending& next = pending_[pendingCount_++];
  if (keyIsOwn) {
    next.ownKey.assign(key.data(), key.size());
    next.key = next.ownKey;
  } else {
    next.key = key;
  }
  next.property = std::move(property);
  pendingTree_ = &tree;
}

void Reader::AddPending() {
  const std::size_t count = pendingCount_;
  pendingCount_ = 0;
  for (std::size_t k = 0; k < count; ++k) {
    Pending& entry = pending_[k];
    pendingTree_->AddReadProperty(entry.key, std::move(entry.property));
  }
}

void Reader::FailAt(std::size_t i, std::string_view format, std::string_view character) {
  AddPending();
  std::size_t position = 0;
  const std::string excerpt = Excerpt(i, position);
  if (character.empty()) throw InvalidJsonFormatException(System::Format(format, position, excerpt));
  throw InvalidJsonFormatException(System::Format(format, position, std::string(character), excerpt));
}

std::string Reader::Excerpt(std::size_t bytePos, std::size_t& position) const {
  // Positions count UTF-16 code units. Only an error pays for counting them.
  auto unitsOf = [](char32_t cp) -> std::size_t { return cp >= 0x10000 ? 2 : 1; };
  std::size_t p = 0;
  std::size_t units = 0;
  while (p < bytePos && p < size_) units += unitsOf(System::Utf::DecodeAt(json_, p));
  position = units;

  // Start 10 code units before the position; a character split by that point is left out.
  const std::size_t startUnits = position >= 10 ? position - 10 : 0;
  p = 0;
  units = 0;
  while (units < startUnits && p < size_) units += unitsOf(System::Utf::DecodeAt(json_, p));
  const std::size_t from = p;
  std::size_t taken = 0;
  while (p < size_) {
    std::size_t next = p;
    const std::size_t w = unitsOf(System::Utf::DecodeAt(json_, next));
    if (taken + w > 30) break;
    taken += w;
    p = next;
  }
  return std::string(json_.substr(from, p - from));
}

// The leaf's text. Nearly every leaf is exactly a JsonProperty, which keeps the stored
// text as its value: the exact type test spares a dynamic_cast and a virtual call.
void WriteValue(JsonTextBuffer& out, const StringProperty* property) {
  if (!property) {
    out.Reserve(4);
    out.Put("null", 4);
    return;
  }
  const bool exact = typeid(*property) == typeid(JsonProperty);
  const JsonProperty* json =
      exact ? static_cast<const JsonProperty*>(property) : dynamic_cast<const JsonProperty*>(property);
  const std::string& value = exact ? json->StringProperty::Value() : property->Value();
  if (json && !json->EnquoteValue()) {
    if (IsRawLiteral(value)) {
      out.Reserve(value.size());
      out.Put(value);
      return;
    }
    Log::ErrorFormat("The value {0} of an unquoted JSON property is no JSON literal; it is written as a string.",
                     value);
  }
  out.PutQuoted(value);
}

// Writes, at `p`, the comma before an entry but the first and, in an object, the key in
// quotes and the colon; the room was reserved (the key's size and twenty bytes). Returns the
// position after them, or null when the key needs escapes (nothing counts as written then).
char* PutPlainKey(char* p, bool array, bool first, std::string_view key) {
  if (!first) *p++ = ',';
  if (array) return p;
  *p++ = '"';
  if (Detail::CopyPlain(key.data(), key.size(), p) != key.size()) return nullptr;
  p += key.size();
  *p++ = '"';
  *p++ = ':';
  return p;
}

// The common leaf entry in one step: an exact JsonProperty whose key and quoted text hold
// nothing to escape, or whose unquoted text is a JSON literal. After one room check it is
// written through a local pointer. Returns false, having written nothing, for any other
// entry, which the general steps then write.
bool WritePlainLeafEntry(JsonTextBuffer& out, bool array, bool first, const std::string& key,
                         const StringProperty* property) {
  if (!property || typeid(*property) != typeid(JsonProperty)) return false;
  const auto* json = static_cast<const JsonProperty*>(property);
  const std::string& text = json->StringProperty::Value();
  const std::string_view value(text);
  const bool quoted = json->EnquoteValue();
  if (!quoted && !IsRawLiteral(value)) return false;
  const std::string_view name = array ? std::string_view() : std::string_view(key);
  // The key's part, then a value in quotes; each copy of plain text may store up to sixteen
  // bytes past its end.
  out.Reserve(name.size() + value.size() + 40);
  char* p = PutPlainKey(out.Cursor(), array, first, name);
  if (!p) return false;
  if (quoted) {
    *p++ = '"';
    if (Detail::CopyPlain(value.data(), value.size(), p) != value.size()) return false;
    p += value.size();
    *p++ = '"';
  } else if (value.size() <= 16) {
    Detail::CopyShort(p, value.data(), value.size());
    p += value.size();
  } else {
    std::memcpy(p, value.data(), value.size());
    p += value.size();
  }
  out.MoveTo(p);
  return true;
}

// The writer is bound by memory latency: keys, leaves and their texts lie apart on the heap.
// It asks for the memory of the entries a few steps ahead: first the key's text and the
// leaf object, then, once the leaf is near, the leaf's text.
template <class Entries>
void PrefetchKeysAndLeaves(const Entries& entries, std::size_t from, std::size_t to) {
  for (std::size_t k = from; k < to; ++k) {
    const auto& entry = *(entries.begin() + static_cast<std::ptrdiff_t>(k));
    __builtin_prefetch(entry.first.data());
    if (const char* leaf = reinterpret_cast<const char*>(entry.second.get())) {
      __builtin_prefetch(leaf);
      __builtin_prefetch(leaf + 64);
    }
  }
}
void PrefetchLeafText(const StringProperty* property) {
  if (property && typeid(*property) == typeid(JsonProperty))
    __builtin_prefetch(static_cast<const JsonProperty*>(property)->StringProperty::Value().data());
}

// What the writer of a node reads first: its two entry arrays.
void PrefetchEntries(const PropertyTree* tree) {
  if (!tree) return;
  if (!tree->Properties().empty()) __builtin_prefetch(&*tree->Properties().begin());
  if (!tree->PropertyTrees().empty()) __builtin_prefetch(&*tree->PropertyTrees().begin());
}

void WriteTree(JsonTextBuffer& out, const PropertyTree& tree) {
  const bool array = tree.HasSequentialLayout();
  out.Reserve(2);
  out.Put(array ? '[' : '{');
  bool first = true;
  // The comma before every entry but the first, and an object's key.
  auto startEntry = [&](const std::string& key) {
    if (array) {
      if (!first) {
        out.Reserve(1);
        out.Put(',');
      }
    } else {
      out.Reserve(key.size() + 20);
      if (char* p = PutPlainKey(out.Cursor(), array, first, key)) {
        out.MoveTo(p);
      } else {
        out.Reserve(key.size() + 4);
        if (!first) out.Put(',');
        out.PutQuoted(key);
        out.Reserve(1);
        out.Put(':');
      }
    }
    first = false;
  };

  const auto& properties = tree.Properties();
  const auto& trees = tree.PropertyTrees();
  const std::size_t count = properties.size();
  const std::size_t treeCount = trees.size();
  constexpr std::size_t kLeafAhead = 8, kTextAhead = 3, kTreeAhead = 3;
  PrefetchKeysAndLeaves(properties, 0, std::min(count, kLeafAhead));
  for (std::size_t j = 0; j < std::min(treeCount, kTreeAhead); ++j) {
    __builtin_prefetch((trees.begin() + static_cast<std::ptrdiff_t>(j))->second.get());
    __builtin_prefetch((trees.begin() + static_cast<std::ptrdiff_t>(j))->first.data());
  }

  std::size_t k = 0;
  for (auto at = properties.begin(), end = properties.end(); at != end; ++at, ++k) {
    if (k + kLeafAhead < count) PrefetchKeysAndLeaves(properties, k + kLeafAhead, k + kLeafAhead + 1);
    if (k + kTextAhead < count) PrefetchLeafText((at + kTextAhead)->second.get());
    if (WritePlainLeafEntry(out, array, first, at->first, at->second.get())) {
      first = false;
      continue;
    }
    startEntry(at->first);
    WriteValue(out, at->second.get());
  }

  // The first two children's entry arrays (their nodes were asked for above).
  for (std::size_t j = 0; j < std::min<std::size_t>(treeCount, 2); ++j)
    PrefetchEntries((trees.begin() + static_cast<std::ptrdiff_t>(j))->second.get());
  std::size_t j = 0;
  for (auto at = trees.begin(), end = trees.end(); at != end; ++at, ++j) {
    // The next child's first keys and leaves (its entry arrays were asked for a step ago),
    // the entry arrays of the child after it, and the node and key two further on.
    if (j + 1 < treeCount) {
      if (const PropertyTree* next = (at + 1)->second.get())
        PrefetchKeysAndLeaves(next->Properties(), 0, std::min(next->Properties().size(), kLeafAhead));
    }
    if (j + 2 < treeCount) PrefetchEntries((at + 2)->second.get());
    if (j + kTreeAhead < treeCount) {
      __builtin_prefetch((at + kTreeAhead)->second.get());
      __builtin_prefetch((at + kTreeAhead)->first.data());
    }
    startEntry(at->first);
    if (const PropertyTree* child = at->second.get()) {
      WriteTree(out, *child);
    } else {
      out.Reserve(4);
      out.Put("null", 4);
    }
  }
  out.Reserve(1);
  out.Put(array ? ']' : '}');
}

// A whole document's writer grows its output this much at a time at least; a tree written
// into a longer text (the object serializer) starts smaller.
constexpr std::size_t kDocumentSlack = 16 * 1024;
constexpr std::size_t kEmbeddedSlack = 256;

// A thread keeps the room of its documents up to this size between calls.
constexpr std::size_t kKeptScratch = 16 * 1024 * 1024;

struct DocumentScratch {
  ScratchText room;
  bool busy = false;
  // Marks the scratch in use for a scope; a room grown beyond what a thread keeps goes back.
  class Use {
   public:
    explicit Use(DocumentScratch& scratch) : scratch_(scratch) { scratch_.busy = true; }
    Use(const Use&) = delete;
    Use& operator=(const Use&) = delete;
    ~Use() {
      if (scratch_.room.Capacity() > kKeptScratch) scratch_.room.Release();
      scratch_.busy = false;
    }

   private:
    DocumentScratch& scratch_;
  };
};

}  // namespace

PropertyTreePtr JsonParser::ParseJsonToPropertyTree(std::string_view json, std::size_t start, std::size_t& end) {
  if (start > json.size()) start = json.size();
  Reader reader(json);
  bool closed = false;
  return reader.ParseLevel(start, end, 0, closed);
}

std::string JsonParser::GetJsonFromPropertyTree(const PropertyTree& tree) {
  // A document is written into this thread's scratch, whose memory an earlier document
  // already made ready, and copied once into a result of its exact size. A writer called
  // while the scratch is in use (a log handler writing JSON) writes a text of its own.
  thread_local DocumentScratch scratch;
  if (scratch.busy) {
    std::string out;
    {
      JsonTextBuffer buffer(out, kDocumentSlack);
      WriteTree(buffer, tree);
    }
    return out;
  }
  const DocumentScratch::Use use(scratch);
  JsonTextBuffer buffer(scratch.room);
  WriteTree(buffer, tree);
  return std::string(buffer.Text());
}

std::string JsonParser::GetJsonFromPropertyTree(const PropertyTreePtr& tree) {
  if (!tree) throw System::ArgumentNullException("tree");
  return GetJsonFromPropertyTree(*tree);
}

void JsonParser::AppendJson(std::string& out, const PropertyTree& tree) {
  JsonTextBuffer buffer(out, kEmbeddedSlack);
  WriteTree(buffer, tree);
}

std::optional<std::string> JsonParser::GetJsonFromContainer(const std::shared_ptr<const System::Object>& tree) {
  const auto* propertyTree = dynamic_cast<const PropertyTree*>(tree.get());
  if (!propertyTree) return std::nullopt;
  return GetJsonFromPropertyTree(*propertyTree);
}

void JsonParser::ParseJsonToContainer(std::string_view, std::size_t, std::size_t&) {
  throw System::NotSupportedException();
}

}  // namespace Velmarin::Serialization::Json
