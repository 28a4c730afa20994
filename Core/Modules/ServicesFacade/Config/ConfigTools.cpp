/*
 * Turns the shipped configuration text into a configuration object and lays remote patches over
 * it. Loading fetches the text, parses it, builds the object and then applies the stored patch,
 * provided that its digest equals the build's. A new permanent patch first has its counter-patch
 * computed from the old values, then the pair is stored, and the live object is updated last;
 * updating earlier would record patched values as the undo. The shared configuration and two flags
 * live in file-level variables without locking.
 */
#include "Core/Modules/ServicesFacade/Config/ConfigTools.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <system_error>
#include <utility>
#include <vector>

#include "Core/Modules/Foundation/Utility/CryptographyUtility.h"
#include "Core/Modules/Foundation/Utility/FileUtility.h"
#include "Core/Modules/Foundation/Utility/ReflectionUtility.h"
#include "Core/Modules/JsonSerializer/InvalidJsonFormatException.h"
#include "Core/Modules/JsonSerializer/Json.h"
#include "Core/Modules/JsonSerializer/JsonObjectType.h"
#include "Core/Modules/JsonSerializer/JsonParser.h"
#include "Core/Modules/JsonSerializer/JsonProperty.h"
#include "Core/Modules/Logger/Log.h"
#include "Core/Modules/ServicesFacade/Config/StoredConfigPatch.h"
#include "Platform/Engine/PlayerPrefs.h"
#include "Platform/Engine/Resources.h"
#include "Platform/Runtime/Compression/Gzip.h"
#include "Platform/Runtime/Exception.h"
#include "Platform/Runtime/Instance.h"
#include "Platform/Runtime/Utf.h"

namespace Velmarin::Config {

namespace {
using Serialization::Json::InvalidJsonFormatException;
using Serialization::Json::JsonObjectType;
using Serialization::Json::JsonProperty;

// Replaced as a whole on a forced reload, so anyone still holding the earlier pointer keeps the
// earlier object and does not see patches applied to the new one.
ConfigPtr lastLoadedConfig;
// Written only once a text came from the resources; returns before that point in LoadConfigText
// leave the result of the previous load in place.
bool isConfigFileUnchanged = false;
// Set when the stored patch went into a configuration loaded in this run.
bool storedPatchApplied = false;

// The settings keys of the stored patch can be trusted only when the settings store read
// its file: a memory-only store answers every key with the empty text.
bool StoredKeysReadable() { return ::Engine::PlayerPrefs::IsOpen(); }

constexpr std::string_view InvalidPatch = "Unable to apply patch. Invalid json format. Details in exception:\n{0}";

// Decoded text of the decompressed resource: a byte-order mark chooses the encoding and is
// not part of the text; without one the bytes are UTF-8.
std::string DecodeText(const std::vector<std::uint8_t>& bytes) {
  const std::string_view all(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  auto at = [&](std::size_t i) { return bytes[i]; };
  if (all.starts_with("\xEF\xBB\xBF")) return std::string(all.substr(3));
  // The four-byte marks have to be tested before the two-byte ones: FF FE 00 00 also begins with
  // the UTF-16 little-endian mark FF FE and would otherwise be decoded as UTF-16.
  const bool utf32le = bytes.size() >= 4 && at(0) == 0xFF && at(1) == 0xFE && at(2) == 0 && at(3) == 0;
  const bool utf32be = bytes.size() >= 4 && at(0) == 0 && at(1) == 0 && at(2) == 0xFE && at(3) == 0xFF;
  if (utf32le || utf32be) {
    std::string text;
    for (std::size_t i = 4; i + 4 <= bytes.size(); i += 4) {
      // Bytes promote to int, so the one shifted by 24 is cast first to keep its top bit out of
      // the sign. The little-endian bytes 41 00 00 00 give 0x41.
      const std::uint32_t cp = utf32le ? (at(i) | at(i + 1) << 8 | at(i + 2) << 16 | static_cast<std::uint32_t>(at(i + 3)) << 24)
                                       : (static_cast<std::uint32_t>(at(i)) << 24 | at(i + 1) << 16 | at(i + 2) << 8 | at(i + 3));
      System::Utf::AppendCodePoint(text, cp);
    }
    return text;
  }
  const bool utf16le = bytes.size() >= 2 && at(0) == 0xFF && at(1) == 0xFE;
  const bool utf16be = bytes.size() >= 2 && at(0) == 0xFE && at(1) == 0xFF;
  if (utf16le || utf16be) {
    std::u16string units;
    units.reserve(bytes.size() / 2);
    // Starts behind the mark and stops before an incomplete unit: FF FE 41 00 42 yields the single
    // unit 0x0041. Units are collected first because a surrogate pair can only be converted with
    // both halves at hand.
    for (std::size_t i = 2; i + 2 <= bytes.size(); i += 2) {
      units.push_back(static_cast<char16_t>(utf16le ? (at(i) | at(i + 1) << 8) : (at(i) << 8 | at(i + 1))));
    }
    return System::Utf::FromUtf16(units);
  }
  return std::string(all);
}

std::shared_ptr<JsonProperty> NullProperty() { return std::make_shared<JsonProperty>("null", JsonObjectType::Null); }

void LogBlockedByCounterPatch() {
  Log::ErrorFormat(
      "The stored patch '{0}' stays in force without a usable counter-patch '{1}'; no remote patch can be applied until "
      "the app ships a configuration with another digest.",
      StoredConfigPatch::PathOf(ConfigTools::LastPatchFilename),
      StoredConfigPatch::PathOf(ConfigTools::LastCounterPatchFilename));
}
}  // namespace

bool ConfigTools::IsConfigFileUnchanged() { return isConfigFileUnchanged; }

ConfigPtr ConfigTools::LoadConfig() { return LoadConfig(false); }

ConfigPtr ConfigTools::LoadConfig(bool forceReload) {
  // The assignment happens after the load has succeeded, so a malformed text that throws leaves
  // the earlier shared configuration in place.
  if (!lastLoadedConfig || forceReload) lastLoadedConfig = LoadConfig(LoadConfigText(false));
  return lastLoadedConfig;
}

ConfigPtr ConfigTools::LoadConfigFromFile() { return LoadConfig(LoadConfigText(false)); }

void ConfigTools::ResetConfigCache() {
  lastLoadedConfig.reset();
  // The flag describes the configuration just dropped; left set, it would let a later failed start
  // discard a patch that no current configuration carries.
  storedPatchApplied = false;
}

ConfigPtr ConfigTools::LoadConfig(const std::optional<std::string>& configText) {
  if (!configText) return std::make_shared<Config>();
  PropertyTreePtr tree;
  try {
    tree = ParseDocument(*configText);
  } catch (const System::Exception&) {
    // The core's start reports the format error as its failed start.
    Log::Error("Corrupted config file. Check config.json.");
    throw;
  }
  auto config = std::make_shared<Config>(*tree);
  ApplyStoredPatch(*config);
  return config;
}

// The order of the checks matters: settings readable, interrupted write settled, file present,
// digest equal, text readable, text parsed. Only a digest mismatch or a parse failure calls Clear
// here; the other early exits leave the configuration as shipped and do not clear the pair.
void ConfigTools::ApplyStoredPatch(Config& config) {
  const std::string patchPath = StoredConfigPatch::PathOf(LastPatchFilename);
  if (!StoredKeysReadable()) {
    // Without the stored digest nobody can tell whether the patch belongs to this build:
    // it is neither applied nor discarded.
    std::error_code error;
    // The overload with an error code answers false instead of throwing when the path cannot be
    // examined, so this lookup for the log cannot stop the start.
    if (std::filesystem::exists(patchPath, error)) {
      Log::ErrorFormat(
          "The settings store could not be read; the stored config patch '{0}' is not applied in this run and is kept "
          "for the next start.",
          patchPath);
    }
    return;
  }
  // Has to run before the existence and digest checks, since finishing or dropping pending files
  // can change which patch they see.
  StoredConfigPatch::CompleteInterruptedWrite();
  if (!StoredConfigPatch::PatchExists()) {
    std::error_code error;
    if (std::filesystem::exists(patchPath, error)) {
      Log::ErrorFormat("The stored config patch '{0}' is not a file; it is not applied.", patchPath);
    }
    return;
  }
  // This is plain text equality: a patch stored under "aa" is cleared on a build whose digest is
  // "bb", while two empty digests count as equal.
  if (StoredConfigPatch::PatchedConfigHash() != GetConfigHash()) {
    // The app ships another configuration: an old patch must not land on it.
    StoredConfigPatch::Clear();
    return;
  }
  // An unreadable file stays: it may be readable at the next start.
  const std::optional<std::string> text = StoredConfigPatch::ReadPatch();
  if (!text) {
    Log::ErrorFormat("The stored config patch '{0}' could not be read; it is not applied in this run.", patchPath);
    return;
  }
  if (text->empty()) {
    Log::ErrorFormat("The stored config patch '{0}' is empty; nothing of it is applied.", patchPath);
    return;
  }
  PropertyTreePtr patch;
  try {
    patch = ParseDocument(*text);
  } catch (const System::Exception& e) {
    Log::ErrorFormat(
        "The stored config patch '{0}' is corrupted; it is discarded with its counter-patch and the configuration is "
        "loaded without it:\n{1}",
        patchPath, e.ToString());
    StoredConfigPatch::Clear();
    return;
  }
  // Set before the update, because an update that throws halfway may already have changed the
  // configuration, and a failed start must still be able to discard the patch.
  storedPatchApplied = true;
  try {
    config.Update(patch);
  } catch (...) {
    Log::ErrorFormat("The stored config patch could not be applied completely:\n{0}", System::Exception::FromCurrent()->ToString());
  }
}

bool ConfigTools::DiscardStoredPatchAfterFailedStart() {
  // Reading and clearing the flag in one step means a second call returns false unless another
  // load has applied a stored patch in between.
  if (!std::exchange(storedPatchApplied, false)) return false;
  if (!StoredKeysReadable() || !StoredConfigPatch::PatchExists()) return false;
  Log::ErrorFormat(
      "The core could not start with the stored config patch '{0}'; it is discarded with its counter-patch, so the next "
      "start uses the shipped configuration.",
      StoredConfigPatch::PathOf(LastPatchFilename));
  StoredConfigPatch::Clear();
  return true;
}

std::optional<std::string> ConfigTools::LoadConfigText() { return LoadConfigText(false); }

std::optional<std::string> ConfigTools::LoadConfigText(bool checkStreamingAssets) {
  if (checkStreamingAssets) {
    try {
      if (Utility::FileUtility::FileExists(RelativeConfigPath, Utility::TargetDirectory::StreamingAssets)) {
        std::optional<std::string> text =
            Utility::FileUtility::ReadTextFile(RelativeConfigPath, Utility::TargetDirectory::StreamingAssets);
        // A file that is missing, unreadable or throws falls through to the resources. An empty
        // text that was read is returned as it is, whereas an empty text resource makes the
        // compressed one be tried.
        if (text) return text;
      }
    } catch (...) {
      Log::ErrorFormat("Could not read the streaming-assets config:\n{0}", System::Exception::FromCurrent()->ToString());
    }
  }

  std::optional<std::string> text = ::Engine::Resources::LoadText(ConfigResourceName);
  if (!text || text->empty()) {
    Log::Warning("Could not load local Config");
    const std::optional<std::vector<std::uint8_t>> bytes = ::Engine::Resources::LoadBytes(CompressedConfigResourceName);
    if (!bytes) {
      Log::Warning("Local config not found");
      return std::nullopt;
    }
    if (bytes->empty()) {
      Log::Warning("Local config is empty");
      return std::nullopt;
    }
    std::string reason;
    const auto content =
        System::IO::Compression::Gzip::Decompress(*bytes, System::IO::Compression::Gzip::DefaultMaxOutputSize, &reason);
    if (!content) {
      Log::ErrorFormat("The compressed local config cannot be decompressed: {0}", reason);
      return std::nullopt;
    }
    // Only the compressed resource arrives as raw bytes and needs decoding. The digest below is
    // therefore taken over the decoded text, without a byte-order mark.
    text = DecodeText(*content);
    Log::Info("Loaded local config from compressed file.");
  }

  const std::string hash = GetConfigHash();
  if (hash.empty()) {
    Log::WarningFormat(
        "The build has no configuration digest ({0}): the configuration cannot be checked, and a stored patch is kept "
        "whatever configuration ships.",
        ConfigHashTypeName);
  }
  // With no build digest this is false, because an MD5 text is never empty.
  isConfigFileUnchanged = GetChecksum(*text) == hash;
  return text;
}

// Reads the digest through reflection: the type is looked up by name, a default instance is
// created and its field is read as text. A failure at any of these steps gives the empty text. The
// text is copied out before the instance holding it goes out of scope.
std::string ConfigTools::GetConfigHash() {
  const System::Type* type = Utility::ReflectionUtility::GetType(ConfigHashTypeName);
  if (!type) return {};
  const System::FieldInfo* field = type->GetDeclaredField(HashValueFieldName);
  if (!field) return {};
  const System::Instance holder(type->CreateDefault(), *type);
  if (!holder) return {};
  const std::string* value = holder.Value().Field(*field).Text();
  return value ? *value : std::string();
}

bool ConfigTools::ValidateHash(std::string_view configText) { return GetChecksum(configText) == GetConfigHash(); }

std::string ConfigTools::GetChecksum(std::string_view data) { return Utility::CryptographyUtility::MD5(data); }

void ConfigTools::ApplyPatch(std::string_view patchText, bool permanent) { ApplyPatch(patchText, permanent, *LoadConfig()); }

void ConfigTools::ApplyPatch(std::string_view patchText, bool permanent, Config& config) {
  try {
    // The checksum covers the raw text, so the same patch with different spacing counts as a new
    // one.
    const std::string id = GetChecksum(patchText);
    StoredConfigPatch::CompleteInterruptedWrite();
    const bool patchExists = StoredConfigPatch::PatchExists();
    const std::string lastId = StoredConfigPatch::LastPatchId();
    // The file has to exist as well: an id whose patch file is gone says nothing about what is in
    // force, and the patch must then be applied again.
    if (!lastId.empty() && lastId == id && patchExists) {
      Log::Info("New patch is identical to currently applied one");
      return;
    }

    // Parsing comes before the stored pair is replaced or the live object is updated, so a
    // malformed patch leaves the patch in force untouched.
    PropertyTreePtr patch;
    try {
      patch = ParseDocument(patchText);
    } catch (const System::Exception& e) {
      Log::ErrorFormat(InvalidPatch, e.ToString());
      return;
    }
    if (permanent && !StoredKeysReadable()) {
      // The digest key cannot be read or kept: storing (or clearing) the pair now would
      // replace a stored patch that may well be in force on this build.
      Log::Warning(
          "The settings store is not open; the remote config patch is applied for this run only and the stored patch "
          "is left as it is.");
      config.Update(patch);
      return;
    }

    const std::string hash = GetConfigHash();
    if (patchExists && StoredConfigPatch::PatchedConfigHash() == hash) {
      // The stored patch is in force: its counter-patch turns the configuration back into
      // the unpatched one where the new patch is silent.
      const std::optional<std::string> counterText = StoredConfigPatch::ReadCounterPatch();
      // Checked before anything is written. The live configuration already holds patched values,
      // and without the counter-patch they would be recorded as the unpatched ones.
      if (!counterText || counterText->empty()) {
        Log::Error("Can't load last patch's counter-patch. To prevent data corruption, merge won't happen!");
        LogBlockedByCounterPatch();
        return;
      }
      PropertyTreePtr counter;
      try {
        counter = ParseDocument(*counterText);
      } catch (const System::Exception& e) {
        Log::ErrorFormat(InvalidPatch, e.ToString());
        LogBlockedByCounterPatch();
        return;
      }
      if (permanent) {
        // The old counter-patch is asked first, since the live value may be a patched one. With
        // shipped x=1 and a stored patch x=5, a new patch x=8 must record x=1, not 5; a key the
        // old patch never touched comes from the live configuration.
        const PropertyTreePtr next = ThreeWayMerge(*patch, counter.get(), &config);
        StoredConfigPatch::Write(patchText, Serialization::Json::Json::GetJsonFromPropertyTree(*next), id, hash);
      }
      // Laying the patch over the counter-patch lets both reach the nodes in one update. With
      // shipped x=1 and y=2, a stored patch x=5 and a new patch y=7, the counter {x:1} becomes
      // {x:1, y:7}, so x goes back and y changes. A patch that is not permanent alters only this
      // tree in memory; the stored pair stays.
      counter->Update(patch);
      config.Update(counter);
    } else {
      if (permanent) {
        // A patch made for another build's configuration is no longer in force.
        if (patchExists) StoredConfigPatch::Clear();
        // No stored patch is in force, so the live configuration is the only source of undo values
        // and serves as both checks. It must be read before the update below: with x=1, a patch
        // x=5 gives the counter {x:1}.
        const PropertyTreePtr next = ThreeWayMerge(*patch, &config, &config);
        StoredConfigPatch::Write(patchText, Serialization::Json::Json::GetJsonFromPropertyTree(*next), id, hash);
      }
      config.Update(patch);
    }
  } catch (...) {
    Log::ErrorFormat("Unable to apply patch:\n{0}", System::Exception::FromCurrent()->ToString());
  }
}

// Walks the shape of the source and takes only values from the checks, descending into both side
// by side so that the fallback works for each leaf. For source {a:{b:9}}, first check {a:{}} and
// second check {a:{b:3}}, the result is {a:{b:3}}.
PropertyTreePtr ConfigTools::ThreeWayMerge(const PropertyTree& source, const PropertyTree* firstCheck,
                                           const PropertyTree* secondCheck) {
  auto result = std::make_shared<PropertyTree>();
  for (const auto& [key, sub] : source.PropertyTrees()) {
    if (!sub) continue;
    const PropertyTreePtr a = firstCheck ? firstCheck->GetPropertyTree(key) : nullptr;
    const PropertyTreePtr b = secondCheck ? secondCheck->GetPropertyTree(key) : nullptr;
    // When neither check has the subtree, one null stands for the whole branch, so the undo
    // addresses the branch itself and not its leaves one by one.
    if (!a && !b) {
      result->AddProperty(key, NullProperty());
    } else {
      result->AddPropertyTree(key, ThreeWayMerge(*sub, a.get(), b.get()));
    }
  }
  for (const auto& entry : source.Properties()) {
    const std::string& key = entry.first;
    StringPropertyPtr value;
    // Presence of the key decides, not its content: if the first check holds x as a null leaf and
    // the second holds x=5, the undo is null. That keeps a key added by the previous patch from
    // being recorded with its patched value.
    if (firstCheck && firstCheck->ContainsPropertyKey(key)) {
      value = firstCheck->GetProperty(key);
    } else if (secondCheck && secondCheck->ContainsPropertyKey(key)) {
      value = secondCheck->GetProperty(key);
    }
    if (value) {
      result->AddProperty(key, std::move(value));
    } else if (PropertyTreePtr tree = firstCheck ? firstCheck->GetPropertyTree(key) : nullptr) {
      // The patch puts a value where a subtree stands ("null" removes it): the undo is the
      // subtree itself, so that a later patch brings it back instead of leaving "null".
      result->AddPropertyTree(key, std::move(tree));
    } else if (PropertyTreePtr other = secondCheck ? secondCheck->GetPropertyTree(key) : nullptr) {
      result->AddPropertyTree(key, std::move(other));
    } else {
      result->AddProperty(key, NullProperty());
    }
  }
  return result;
}

PropertyTreePtr ConfigTools::ThreeWayMerge(const PropertyTreePtr& source, const PropertyTreePtr& firstCheck,
                                           const PropertyTreePtr& secondCheck) {
  // The source is dereferenced and so must exist; the checks may be null, and the caller's
  // pointers keep them alive during the call.
  if (!source) throw System::ArgumentNullException("source");
  return ThreeWayMerge(*source, firstCheck.get(), secondCheck.get());
}

PropertyTreePtr ConfigTools::ParseDocument(std::string_view text) {
  std::size_t end = 0;
  PropertyTreePtr tree = Serialization::Json::JsonParser::ParseJsonToPropertyTree(text, 0, end);
  // Callers dereference the result without a check, so a parser result of null becomes an empty
  // tree.
  if (!tree) tree = std::make_shared<PropertyTree>();
  // Text without a bracket holds no document (the parser refuses anything else in it).
  if (text.find_first_of("{[") == std::string_view::npos) return tree;
  // The parser reports through `end` where it stopped, which must be on a closing bracket inside
  // the text. For {"a":1} that is index 6; without the last character the text has only indices 0
  // to 5, none of them a closing bracket, and the exception is thrown.
  const bool closed = end < text.size() && (text[end] == '}' || text[end] == ']');
  if (!closed) throw InvalidJsonFormatException("The JSON text ends before its outermost object or array is closed.");
  return tree;
}

}  // namespace Velmarin::Config
