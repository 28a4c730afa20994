// Loading the configuration resource: plain and gzip resources, the build digest, and the
// configuration text that cannot be read.

#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "Core/GeneratedCode/ConfigHash.h"
#include "Platform/Runtime/Compression/Gzip.h"
#include "Platform/Runtime/Utf.h"
#include "tests/Core/Config/ConfigFixture.h"

namespace Velmarin::Testing {
namespace {

using ::Engine::LogType;
using Bytes = std::vector<std::uint8_t>;
using System::IO::Compression::Gzip;

// The tests compute their digests from this constant, so its text can change freely, except that
// throwExceptions must stay the string "false", which one test reads back.
const std::string kConfig = R"({"servicesFacade":{"initializeCoreAutomatically":true},"diagnostics":{"throwExceptions":"false"}})";
// Logged as soon as the text resource gives no text, even when the gzip resource then supplies the
// configuration.
const std::string kNotLoaded = "Could not load local Config";
const std::string kFromCompressed = "Loaded local config from compressed file.";

std::string Upper(std::string text) {
  // The cast to unsigned char is needed because std::toupper is undefined for negative char
  // values.
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}
Bytes Utf16Le(std::string_view text) {
  // Starts with the little-endian byte-order mark and then writes the low byte of each unit first,
  // so "{" becomes 7B 00.
  Bytes out{0xFF, 0xFE};
  for (char16_t unit : System::Utf::ToUtf16(text)) {
    out.push_back(static_cast<std::uint8_t>(unit & 0xFF));
    out.push_back(static_cast<std::uint8_t>(unit >> 8));
  }
  return out;
}

// The bytes the system's gzip tool makes of the text; none when the tool is not there.
std::optional<Bytes> GzipTool(const std::filesystem::path& directory, std::string_view text) {
  const auto input = directory / "gzip-input.json";
  const auto output = directory / "gzip-output.gz";
  std::filesystem::create_directories(directory);
  { std::ofstream(input, std::ios::binary) << text; }
  // The stream above is a temporary that is closed at the end of its statement, so the input is
  // complete on disk before gzip reads it. With -n the header carries no file name or time, and -c
  // sends the result to the redirected output.
  const std::string command = "gzip -n -9 -c '" + input.string() + "' > '" + output.string() + "' 2>/dev/null";
  // A missing tool and a failed run both end here, and the caller then skips its test instead of
  // failing.
  if (std::system(command.c_str()) != 0) return std::nullopt;
  std::ifstream in(output, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class ConfigLoadingTest : public ConfigFixture {};

// ---- Where the text comes from

struct SourceCase {
  const char* name;
  std::optional<std::string> text;      // the text resource "Core/config"
  std::optional<Bytes> compressed;      // the binary resource "Core/compressed_config"
  std::optional<std::string> expected;  // the text loaded
  // Compared as a whole list, so an extra, missing or reordered warning fails the case.
  std::vector<std::string> warnings;
  bool loadedFromCompressed;
};

TEST_F(ConfigLoadingTest, ReadsTheTextResourceElseTheGzipResource) {
  // The first case gives the gzip resource a different text, so getting kConfig back proves that
  // the text resource wins. An empty text counts as missing and falls through to gzip. The
  // byte-order marks must not reach the result. An absent gzip resource and an empty one both give
  // no text but log different warnings.
  const SourceCase cases[] = {
      {"text resource", kConfig, Gzip::Compress("{\"other\":1}"), kConfig, {}, false},
      {"no text: zlib gzip", std::nullopt, Gzip::Compress(kConfig), kConfig, {kNotLoaded}, true},
      {"empty text: zlib gzip", std::string(), Gzip::Compress(kConfig), kConfig, {kNotLoaded}, true},
      {"gzip with a UTF-8 byte-order mark", std::nullopt, Gzip::Compress("\xEF\xBB\xBF" + kConfig), kConfig, {kNotLoaded}, true},
      {"gzip of UTF-16 with its byte-order mark", std::nullopt, Gzip::Compress(Utf16Le(kConfig)), kConfig, {kNotLoaded}, true},
      {"nothing at all", std::nullopt, std::nullopt, std::nullopt, {kNotLoaded, "Local config not found"}, false},
      {"empty gzip resource", std::nullopt, Bytes{}, std::nullopt, {kNotLoaded, "Local config is empty"}, false},
  };
  for (const SourceCase& c : cases) {
    SCOPED_TRACE(c.name);
    ::Engine::Resources::UnregisterAll();
    // No value means the resource is not registered at all, which is a different case from one
    // registered with empty content.
    if (c.text) ::Engine::Resources::RegisterText("Core/config", *c.text);
    if (c.compressed) ::Engine::Resources::RegisterBytes("Core/compressed_config", *c.compressed);
    // Without this, warnings of the previous case would be counted in this one.
    log_.Clear();

    EXPECT_EQ(ConfigTools::LoadConfigText(), c.expected);
    EXPECT_EQ(log_.Messages(LogType::Warning), c.warnings);
    EXPECT_EQ(Logged(LogType::Log, kFromCompressed), c.loadedFromCompressed);
  }
}

TEST_F(ConfigLoadingTest, ReadsAGzipResourceMadeByTheGzipTool) {
  const std::optional<Bytes> compressed = GzipTool(temp_.Path() / "tool", "\xEF\xBB\xBF" + kConfig);
  if (!compressed) GTEST_SKIP() << "the gzip tool is not available";
  ::Engine::Resources::RegisterBytes("Core/compressed_config", *compressed);
  // The digest is that of the text without the byte-order mark, although the compressed file has
  // one. The unchanged flag below therefore holds only if the mark is removed before the digests
  // are compared.
  TestConfigHash::current = Utility::CryptographyUtility::MD5(kConfig);

  EXPECT_EQ(ConfigTools::LoadConfigText(), kConfig);
  EXPECT_TRUE(ConfigTools::IsConfigFileUnchanged());
  const ConfigPtr config = ConfigTools::LoadConfig();
  // An assertion rather than an expectation, because the next line dereferences the property.
  ASSERT_TRUE(config->GetProperty("diagnostics/throwExceptions"));
  EXPECT_EQ(config->GetProperty("diagnostics/throwExceptions")->Value(), "false");
}

TEST_F(ConfigLoadingTest, AGzipResourceThatDoesNotDecompressGivesAnEmptyConfiguration) {
  Bytes broken = Gzip::Compress(kConfig);
  // Half of the stream keeps the start of the gzip data but loses its end, so it fails while being
  // decompressed and not as an absent or empty resource.
  broken.resize(broken.size() / 2);
  ::Engine::Resources::RegisterBytes("Core/compressed_config", broken);

  EXPECT_EQ(ConfigTools::LoadConfigText(), std::nullopt);
  EXPECT_TRUE(LoggedStart(LogType::Error, "The compressed local config cannot be decompressed: "));
  // The failure is logged and not thrown: the caller still gets a configuration object, with
  // neither properties nor subtrees.
  const ConfigPtr config = ConfigTools::LoadConfig();
  EXPECT_TRUE(config->Properties().empty());
  EXPECT_TRUE(config->PropertyTrees().empty());
}

TEST_F(ConfigLoadingTest, StreamingAssetsComeFirstOnlyWhenAsked) {
  Ship(kConfig);
  // This path lies under the root directory that SetUp gave the application, where the loader
  // looks for streaming assets.
  Write(temp_.Path() / "app" / "base.apk" / "assets" / "Core" / "config.json", "{\"streamed\":1}");
  // The loaded text ends in a newline that the written file does not have, so a comparison with
  // the file's exact content would fail.
  EXPECT_EQ(ConfigTools::LoadConfigText(true), "{\"streamed\":1}\n");
  EXPECT_EQ(ConfigTools::LoadConfigText(false), kConfig);
}

// ---- The build digest

TEST_F(ConfigLoadingTest, TheDigestFlagTellsWhetherTheTextIsTheBuildsOwn) {
  struct Case {
    const char* name;
    // A reference, because the loop recognises the registry without a digest by its address.
    const System::TypeRegistry& registry;
    std::string digest;
    bool unchanged;
  };
  // Only an exact match counts: the same digest in capitals is refused. In the last case the right
  // digest is set, but the registry has no class through which it could be found.
  const Case cases[] = {
      {"matching digest", BuildRegistry(), Utility::CryptographyUtility::MD5(kConfig), true},
      {"other digest", BuildRegistry(), Utility::CryptographyUtility::MD5("{}"), false},
      {"digest in capitals", BuildRegistry(), Upper(Utility::CryptographyUtility::MD5(kConfig)), false},
      {"no digest class", NoDigestRegistry(), Utility::CryptographyUtility::MD5(kConfig), false},
  };
  ::Engine::Resources::RegisterText("Core/config", kConfig);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Utility::ReflectionUtility::UseRegistry(c.registry);
    TestConfigHash::current = c.digest;
    log_.Clear();
    // The text is loaded before the flag is read, since the flag describes the loaded text;
    // ValidateHash gets its text as an argument.
    ASSERT_TRUE(ConfigTools::LoadConfigText());
    EXPECT_EQ(ConfigTools::IsConfigFileUnchanged(), c.unchanged);
    EXPECT_EQ(ConfigTools::IsHashValid(), c.unchanged);
    EXPECT_EQ(ConfigTools::ValidateHash(kConfig), c.unchanged);
    const bool noDigest = &c.registry == &NoDigestRegistry();
    EXPECT_EQ(ConfigTools::GetConfigHash().empty(), noDigest);
    // Checked in both directions: the warning must appear without a digest class and must stay
    // away when a digest is merely different.
    EXPECT_EQ(LoggedStart(LogType::Warning, "The build has no configuration digest"), noDigest);
  }
}

// The digest the build generated is the MD5 of exactly the text the engine gives for the
// shipped resource, and the shipped configuration holds the core's nodes.
TEST_F(ConfigLoadingTest, TheGeneratedDigestMatchesTheShippedResource) {
  // SetUp pointed the resources at an empty temporary directory; this test reads the real ones, so
  // the source tree must be present when it runs.
  const auto repository = std::filesystem::path(VELMARIN_SOURCE_DIR);
  ::Engine::Resources::SetRoot(repository / "Content" / "Resources");
  Utility::ReflectionUtility::UseRegistry(ShippedRegistry());

  // Read straight from the engine, so the digest is checked against a text that ConfigTools has
  // not touched.
  const std::optional<std::string> text = ::Engine::Resources::LoadText("Core/config");
  ASSERT_TRUE(text);
  // The generated constant and the digest found through the registry are checked separately,
  // because either could go stale without the other.
  EXPECT_EQ(std::string(Velmarin::Data::Config::ConfigHashValue), Utility::CryptographyUtility::MD5(*text));
  EXPECT_EQ(ConfigTools::GetConfigHash(), Utility::CryptographyUtility::MD5(*text));
  EXPECT_EQ(ConfigTools::LoadConfigText(), text);
  EXPECT_TRUE(ConfigTools::IsConfigFileUnchanged());

  const ConfigPtr config = ConfigTools::LoadConfig();
  EXPECT_TRUE(config->GetPropertyTree("servicesFacade"));
  EXPECT_TRUE(config->GetPropertyTree("diagnostics"));
  EXPECT_TRUE(log_.Messages(LogType::Error).empty());
  // No warning also means that the text resource was used, since falling back to gzip logs one.
  EXPECT_TRUE(log_.Messages(LogType::Warning).empty());
}

// ---- The shared configuration

TEST_F(ConfigLoadingTest, LoadConfigSharesOneObjectUntilForcedOrReset) {
  Ship(kConfig);
  const ConfigPtr first = ConfigTools::LoadConfig();
  EXPECT_EQ(ConfigTools::LoadConfig(), first);
  EXPECT_EQ(ConfigTools::LoadConfig(false), first);
  // Builds a separate object and leaves the shared one in place, as the next check shows. The
  // comparisons are about identity; all these objects come from the same text.
  const ConfigPtr fromFile = ConfigTools::LoadConfigFromFile();
  EXPECT_NE(fromFile, first);
  EXPECT_EQ(ConfigTools::LoadConfig(), first);
  const ConfigPtr forced = ConfigTools::LoadConfig(true);
  EXPECT_NE(forced, first);
  ConfigTools::ResetConfigCache();
  EXPECT_NE(ConfigTools::LoadConfig(), forced);
}

TEST_F(ConfigLoadingTest, NoTextGivesAnEmptyConfigurationWithoutLookingAtTheStoredPatch) {
  Write(PatchFile(), "{\"a\":1}");
  // If the stored patch were applied, its "a" would appear among the properties. The file must
  // also survive, so that a later start with a readable text can still find it.
  const ConfigPtr config = ConfigTools::LoadConfig(std::nullopt);
  EXPECT_TRUE(config->Properties().empty());
  EXPECT_TRUE(std::filesystem::exists(PatchFile()));
}

// ---- A configuration text that cannot be read

// The format error goes on to the core's start, which reports it as its failed start.
TEST_F(ConfigLoadingTest, AConfigurationTextThatCannotBeReadPassesTheFormatErrorOn) {
  const char* texts[] = {
      R"({"a":{"x":,}})",          // no value
      R"({"a":{"x":1})",           // cut off before its end
      R"({"a":1,"b":{"c":[1,2)",  // cut off inside an array
  };
  // A patch is stored first so that the loop can notice if a failed load damages or removes it.
  Ship(kConfig);
  ConfigTools::ApplyPatch(R"({"diagnostics":{"throwExceptions":"true"}})", true, *ConfigTools::LoadConfig());
  const std::optional<std::string> storedPatch = Read(PatchFile());
  // Read gives no value for a missing file. Without this check, a patch that was never stored
  // would compare equal to itself below and prove nothing.
  ASSERT_TRUE(storedPatch);
  for (const char* text : texts) {
    SCOPED_TRACE(text);
    // Otherwise the error logged for the previous text would satisfy the check for this one.
    log_.Clear();
    EXPECT_THROW(ConfigTools::LoadConfig(text), System::Exception);
    EXPECT_TRUE(Logged(LogType::Error, "Corrupted config file. Check config.json."));
    // Nothing stored is touched.
    EXPECT_EQ(Read(PatchFile()), storedPatch);
    // The patch id lives in the settings store and the patch in a file, so both places are
    // checked.
    EXPECT_FALSE(Key(ConfigTools::LastPatchIdKey).empty());
  }
}

}  // namespace
}  // namespace Velmarin::Testing
