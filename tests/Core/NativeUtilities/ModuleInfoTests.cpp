/*
 * Checks the module list and the platform id that the core reads from text resources. A fixture
 * test registers resource text or moves the resource root, calls a static reader, and compares the
 * parsed result and, in some cases, the captured log. Both readers keep what they have read in
 * static state, so new text counts only after a reset or a reload, and the fixture resets both
 * around its tests. The version and platform name tests touch no resource and run without the
 * fixture.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Core/Modules/Foundation/Utility/ReflectionUtility.h"
#include "Core/Modules/NativeUtilities/ModuleInfo/CoreModuleInfo.h"
#include "Core/Modules/NativeUtilities/NativeUtilitiesTypes.h"
#include "Core/Modules/NativeUtilities/Platform.h"
#include "Platform/Engine/Resources.h"
#include "Platform/Runtime/Exception.h"
#include "Platform/Runtime/TypeRegistry.h"
#include "tests/Support/LogCapture.h"

namespace Velmarin::Tests::NativeUtilities {
namespace {

using ::Engine::LogType;
using ::Engine::Resources;
using ModuleInfo::CoreModuleInfo;
using ModuleInfo::Data::CoreModuleData;
using ModuleInfo::Data::ModuleVersion;

// The module table and the registry are function statics: built at the first call, shared by later
// calls and alive until the process ends. The fixture can therefore install the same object for
// one test after another.
const System::TypeRegistry& Registry() {
  static constexpr System::ModuleDefinition modules[] = {
      {"mscorlib", &System::RegisterBuiltInTypes},
      {"Velmarin.NativeUtilities", &Velmarin::NativeUtilities::RegisterTypes},
  };
  static const System::TypeRegistry registry(modules);
  return registry;
}

class ResourceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Utility::ReflectionUtility::UseRegistry(Registry());
    CoreModuleInfo::Reset();
    Platform::Reset();
    // Cleared last, so that anything logged by the resets above does not count in a test that
    // expects an exact number of messages.
    log.Clear();
  }
  void TearDown() override {
    // Registered text would outlive the test. Some tests register nothing and expect what the
    // build itself supplies, so both paths are freed here before the readers are reset.
    Resources::Unregister(CoreModuleInfo::ResourceLoadPath);
    Resources::Unregister(Platform::PlatformFileResourcePath);
    CoreModuleInfo::Reset();
    Platform::Reset();
    Utility::ReflectionUtility::UseProgramRegistry();
  }
  Testing::LogCapture log;
};

CoreModuleData Module(std::string version) {
  CoreModuleData data;
  data.version = std::move(version);
  return data;
}

TEST(ModuleVersionTest, VersionAndStream) {
  // The text after the slash does not reach the version, and a part that is not given is -1, not
  // 0: "2.4.1/beta" becomes {2, 4, 1, -1}.
  EXPECT_EQ(Module("2.4.1/beta").Version(), (ModuleVersion{2, 4, 1, -1}));
  EXPECT_EQ(Module("2.4.1/beta").Stream(), "beta");
  // No slash gives no stream at all, while a slash with nothing after it gives an empty one. With
  // two slashes only the middle piece counts, so "1.0/x/y" gives "x".
  EXPECT_EQ(Module("2.4.1").Stream(), std::nullopt);
  EXPECT_EQ(Module("1.0/x/y").Stream(), "x");
  EXPECT_EQ(Module("1.0/").Stream(), "");
  EXPECT_EQ(Module("1.2.3.4").Version().ToString(), "1.2.3.4");
  // The absent third part of "1.2" is -1 and so sorts below the 0 of "1.2.0". In the next line the
  // first parts, 1 and 2, decide before 10 is looked at.
  EXPECT_LT(ModuleVersion::Parse("1.2"), ModuleVersion::Parse("1.2.0"));
  EXPECT_LT(ModuleVersion::Parse("1.10"), ModuleVersion::Parse("2.0"));
}

TEST(ModuleVersionTest, ParseErrors) {
  // The number of parts is wrong here (one, five or none). The next group has an allowed number of
  // parts, but one that is not a number; "1.-2" has a real number that is below the range.
  for (const char* text : {"1", "1.2.3.4.5", ""}) EXPECT_THROW(ModuleVersion::Parse(text), System::ArgumentException) << text;
  for (const char* text : {"1.x", "1.", "a.b", "1.2.3b"}) EXPECT_THROW(ModuleVersion::Parse(text), System::FormatException) << text;
  EXPECT_THROW(ModuleVersion::Parse("1.-2"), System::ArgumentOutOfRangeException);
}

using CoreModuleInfoTest = ResourceTest;

TEST_F(CoreModuleInfoTest, LoadsOnceAndSortsByDisplayName) {
  Resources::RegisterText(CoreModuleInfo::ResourceLoadPath, R"([
    {"id":"b","version":"1.2.0","displayName":"zeta"},
    {"id":"a","version":"3.0/beta","displayName":"Alpha"},
    {"id":"c","version":"2.0","displayName":"alpha"},
    {"id":"d","version":"2.1","displayName":"Mid"}])");
  ASSERT_EQ(CoreModuleInfo::Modules().size(), 4u);
  EXPECT_TRUE(CoreModuleInfo::HasKey("a"));
  // Ids are matched with their letter case, unlike the names in the sorted list below.
  EXPECT_FALSE(CoreModuleInfo::HasKey("A"));
  // The version is kept as written, with its stream.
  EXPECT_EQ(*CoreModuleInfo::Versions().Find("a"), "3.0/beta");
  std::vector<std::string> ids;
  for (const auto& module : CoreModuleInfo::ModulesSorted()) ids.push_back(module->id);
  // Letters are compared first without regard to case, and lower case goes first on a tie: "alpha"
  // (c), "Alpha" (a), "Mid" (d), "zeta" (b). A plain byte order would give a, d, c, b instead.
  EXPECT_EQ(ids, (std::vector<std::string>{"c", "a", "d", "b"}));
  // Kept: a changed resource is not read again.
  Resources::RegisterText(CoreModuleInfo::ResourceLoadPath, "[]");
  EXPECT_EQ(CoreModuleInfo::Modules().size(), 4u);
}

TEST_F(CoreModuleInfoTest, MissingEmptyBrokenAndDuplicateResources) {
  struct Case {
    const char* name;
    // Dereferenced below without a check, so each row has to supply a text.
    std::optional<std::string> text;
    std::size_t modules;
    std::size_t errors;
  };
  const std::vector<Case> cases = {
      {"empty", std::string(""), 0, 0},
      {"broken", std::string("[{\"id\" 5}]"), 0, 1},
      {"duplicate", std::string(R"([{"id":"a","version":"1.0","displayName":"A"},{"id":"a","version":"2.0","displayName":"B"},
                                    {"id":"b","version":"1.0","displayName":"C"}])"), 2, 1},
  };
  for (const Case& c : cases) {
    // Without this the modules of the previous row would be kept and the new text never read.
    CoreModuleInfo::Reset();
    log.Clear();
    Resources::RegisterText(CoreModuleInfo::ResourceLoadPath, *c.text);
    EXPECT_EQ(CoreModuleInfo::Modules().size(), c.modules) << c.name;
    EXPECT_EQ(log.Messages(LogType::Error).size(), c.errors) << c.name;
  }
  // The last row is still loaded here. Its id "a" comes twice, with 1.0 and 2.0; the first entry
  // wins and the second costs the one error.
  EXPECT_EQ(*CoreModuleInfo::Versions().Find("a"), "1.0");
}

TEST_F(CoreModuleInfoTest, MissingResourceIsAnError) {
  // The fixture does not restore the root, so the test saves it and puts it back at the end. The
  // checks in between are EXPECTs, which let the run reach that line even when one fails.
  const auto root = Resources::GetRoot();
  Resources::SetRoot(root / "no-such-directory");
  EXPECT_TRUE(CoreModuleInfo::Modules().empty());
  EXPECT_FALSE(CoreModuleInfo::HasKey("foundation"));
  EXPECT_TRUE(log.Contains(LogType::Error, "[CoreModuleInfo] Could not load resource Core/CoreModuleVersions"));
  Resources::SetRoot(root);
}

TEST_F(CoreModuleInfoTest, ThisBuildsResourceParses) {
  ASSERT_FALSE(CoreModuleInfo::Modules().empty());
  // Version() parses the text when it is called, so a malformed version in the build's resource
  // would throw here, with its id in the message.
  for (const auto& [id, module] : CoreModuleInfo::Modules()) EXPECT_NO_THROW((void)module->Version()) << id;
  EXPECT_TRUE(CoreModuleInfo::HasKey("assets"));
}

TEST(PlatformTest, Names) {
  const std::vector<std::pair<int, std::string>> cases = {
      {0, "Unknown"}, {1, "iOS"}, {2, "tvOS"}, {3, "Android"}, {4, "Amazon"}, {5, "WSAPlayer"}, {6, "Unknown"},
      {7, "macOS"}, {8, "WindowsStandalone"}, {9, "Linux"}, {10, "WebGL"}, {11, "SamsungTV"}, {12, "Nintendo Switch"},
      {13, "Dedicated Server"}, {-2, "Unknown"}, {14, "Unknown"}, {-1, "Unknown"},
  };
  for (const auto& [id, name] : cases) EXPECT_EQ(Platform::GetPlatformName(id), name) << id;
  // The list leaves out the two ids in range that have no name, 0 and 6, and puts 4 ahead of 3, so
  // it is not simply ascending.
  EXPECT_EQ(Platform::AllPlatforms(), (std::vector<std::int32_t>{1, 2, 4, 3, 5, 7, 8, 9, 10, 11, 12, 13}));
}

using PlatformFileTest = ResourceTest;

TEST_F(PlatformFileTest, ParsesTheResource) {
  // White space around the number is dropped, the UTF-8 no-break space included, and a plus sign
  // is accepted. Words, trailing letters, empty text and a number too big for 32 bits give 0. The
  // last literal is split because "\xA07" would be read as one hex escape.
  const std::vector<std::pair<std::string, int>> cases = {
      {" 3 ", 3}, {"\n12\r\n", 12}, {"word", 0}, {"", 0}, {"3x", 0}, {"+5", 5}, {"99999999999", 0}, {"\xC2\xA0" "7", 7},
  };
  for (const auto& [text, id] : cases) {
    Platform::Reset();
    Resources::RegisterText(Platform::PlatformFileResourcePath, text);
    EXPECT_EQ(Platform::Current(), id) << text;
  }
  Resources::RegisterText(Platform::PlatformFileResourcePath, "9");
  EXPECT_EQ(Platform::Current(), 7);  // kept once read
  Platform::ReloadCurrentPlatformFile();
  EXPECT_EQ(Platform::CurrentPlatformName(), "Linux");
}

TEST_F(PlatformFileTest, MissingResourceIsReadAgain) {
  const auto root = Resources::GetRoot();
  Resources::SetRoot(root / "no-such-directory");
  // A missing file is not kept as an answer: the next call looks again and finds the text
  // registered in between, without a reset. Unlike the module list, it logs no error.
  EXPECT_EQ(Platform::Current(), Platform::MissingPlatformFile);
  Resources::RegisterText(Platform::PlatformFileResourcePath, "3");
  EXPECT_EQ(Platform::Current(), 3);
  Resources::SetRoot(root);
  EXPECT_TRUE(log.Messages(LogType::Error).empty());
}

TEST_F(PlatformFileTest, ThisBuildIsAndroid) { EXPECT_EQ(Platform::Current(), Platform::Android); }

}  // namespace
}  // namespace Velmarin::Tests::NativeUtilities
