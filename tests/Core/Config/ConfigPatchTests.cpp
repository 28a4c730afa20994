// Remote patches: the counter-patch scenarios, the stored patch across starts, and what a
// device can do to the stored files.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "Core/Modules/ServicesFacade/Config/StoredConfigPatch.h"
#include "tests/Core/Config/ConfigFixture.h"

namespace Velmarin::Testing {
namespace {

using ::Engine::LogType;
using Utility::CryptographyUtility;

const std::string kBase = R"({"a":{"x":0},"b":{"keep":"yes"}})";
const std::string kNoCounter =
    "Can't load last patch's counter-patch. To prevent data corruption, merge won't happen!";
const std::string kIdentical = "New patch is identical to currently applied one";
const std::string kSaveFailed = "Could not save patch on the disk because of I/O Exception";
const std::string kInvalidPatch = "Unable to apply patch. Invalid json format. Details in exception:\n";

class ConfigPatchTest : public ConfigFixture {
 protected:
  void SetUp() override {
    ConfigFixture::SetUp();
    Ship(kBase);
  }
  ConfigPtr Load() { return ConfigTools::LoadConfig(); }
  void Apply(std::string_view patch, bool permanent = true) { ConfigTools::ApplyPatch(patch, permanent); }
  std::string Value(std::string_view path) {
    const StringPropertyPtr property = Load()->GetProperty(path);
    return property ? property->Value() : std::string("<none>");
  }
  std::string Dump() { return Json(*Load()); }
  // The stored state: patch file, counter file, id key, digest key.
  struct Stored {
    std::optional<std::string> patch, counter;
    std::string id, digest;
    bool operator==(const Stored&) const = default;
    friend void PrintTo(const Stored& s, std::ostream* os) {
      *os << "{patch " << s.patch.value_or("<none>") << ", counter " << s.counter.value_or("<none>") << ", id '" << s.id
          << "', digest '" << s.digest << "'}";
    }
  };
  Stored StoredState() const {
    return {Read(PatchFile()), Read(CounterFile()), Key(ConfigTools::LastPatchIdKey), Key(ConfigTools::PatchedConfigHashKey)};
  }
  Stored Expected(const std::string& patch, const std::string& counter) const {
    return {patch, counter, CryptographyUtility::MD5(patch), TestConfigHash::current};
  }
  std::vector<std::filesystem::path> Pending() const {
    std::vector<std::filesystem::path> found;
    for (const auto& entry : std::filesystem::directory_iterator(Persistent()))
      if (entry.path().extension() == ".pending" && entry.is_regular_file()) found.push_back(entry.path().filename());
    return found;
  }
};

// ---- The counter-patch

TEST_F(ConfigPatchTest, EachPatchReplacesThePreviousOneExactly) {
  const std::string first = R"({"a":{"x":"1"}})";
  Apply(first);
  EXPECT_EQ(Value("a/x"), "1");
  EXPECT_EQ(StoredState(), Expected(first, R"({"a":{"x":0}})"));

  const std::string second = R"({"a":{"y":"2"}})";
  Apply(second);
  EXPECT_EQ(Value("a/x"), "0");
  EXPECT_EQ(Value("a/y"), "2");
  EXPECT_EQ(StoredState(), Expected(second, R"({"a":{"y":null}})"));

  // The next start re-applies the stored patch to the shipped configuration.
  Restart();
  EXPECT_EQ(Dump(), R"({"a":{"x":0,"y":"2"},"b":{"keep":"yes"}})");
  EXPECT_TRUE(Errors().empty());
}

TEST_F(ConfigPatchTest, AnIdenticalPatchChangesNothing) {
  const std::string patch = R"({"a":{"x":"1"}})";
  Apply(patch);
  const Stored stored = StoredState();
  Load()->GetProperty("a/x")->SetValue("changed in memory");
  log_.Clear();

  Apply(patch);
  EXPECT_TRUE(Logged(LogType::Log, kIdentical));
  EXPECT_EQ(Value("a/x"), "changed in memory");
  EXPECT_EQ(StoredState(), stored);
}

TEST_F(ConfigPatchTest, AKeyTheConfigurationNeverHadIsLeftAsNullWhenUndone) {
  Apply(R"({"c":{"z":"1"},"a":{"w":"2"}})");
  EXPECT_EQ(Read(CounterFile()), R"({"c":null,"a":{"w":null}})");
  Apply(R"({"b":{"keep":"no"}})");
  EXPECT_EQ(Value("c"), "null");
  EXPECT_EQ(Value("a/w"), "null");
  EXPECT_EQ(Value("b/keep"), "no");
  EXPECT_EQ(Read(CounterFile()), R"({"b":{"keep":"yes"}})");
}

// A patch that removes a subtree ("null") is undone by the subtree itself, so the next
// patch brings it back instead of leaving "null" where the shipped values were.
TEST_F(ConfigPatchTest, ASubtreeRemovedByAPatchComesBackWhenThePatchIsReplaced) {
  Apply(R"({"b":"null"})");
  EXPECT_EQ(Value("b"), "null");
  EXPECT_EQ(Read(CounterFile()), R"({"b":{"keep":"yes"}})");
  Apply(R"({"a":{"x":"5"}})");
  EXPECT_EQ(Value("b/keep"), "yes");
  Restart();
  // A patched leaf keeps the JSON type of the shipped one: the number stays a number.
  EXPECT_EQ(Dump(), R"({"a":{"x":5},"b":{"keep":"yes"}})");
}

TEST_F(ConfigPatchTest, ATemporaryPatchChangesOnlyTheConfigurationInMemory) {
  Apply(R"({"a":{"x":"1"}})");
  const Stored stored = StoredState();
  Apply(R"({"b":{"keep":"temporary"}})", false);
  // It also undoes, in memory, the parts of the stored patch it does not repeat.
  EXPECT_EQ(Value("a/x"), "0");
  EXPECT_EQ(Value("b/keep"), "temporary");
  EXPECT_EQ(StoredState(), stored);
  Restart();
  EXPECT_EQ(Value("a/x"), "1");
  EXPECT_EQ(Value("b/keep"), "yes");
}

struct MergeCase {
  const char* name;
  const char* source;
  const char* first;   // null: no check
  const char* second;  // null: no check
  const char* expected;
};

TEST_F(ConfigPatchTest, ThreeWayMergeTakesTheKeysOfTheSourceAndTheValuesOfTheChecks) {
  const MergeCase cases[] = {
      {"first check wins", R"({"a":{"x":9}})", R"({"a":{"x":1}})", R"({"a":{"x":2}})", R"({"a":{"x":1}})"},
      {"second check when the first lacks it", R"({"a":{"x":9,"y":9}})", R"({"a":{"x":1}})", R"({"a":{"y":2}})",
       R"({"a":{"x":1,"y":2}})"},
      {"null where neither has it", R"({"a":{"x":9},"n":{"m":1}})", R"({"a":{}})", R"({})", R"({"n":null,"a":{"x":null}})"},
      {"no checks", R"({"a":{"x":9},"p":1})", nullptr, nullptr, R"({"a":null,"p":null})"},
      {"subtree replaced by a value", R"({"a":"null"})", R"({"a":{"x":1}})", nullptr, R"({"a":{"x":1}})"},
      {"arrays keep their keys, not their layout", R"([5,6])", R"({"0":1})", nullptr, R"({"0":1,"1":null})"},
  };
  for (const MergeCase& c : cases) {
    SCOPED_TRACE(c.name);
    const PropertyTreePtr source = ConfigTools::ParseDocument(c.source);
    const PropertyTreePtr first = c.first ? ConfigTools::ParseDocument(c.first) : nullptr;
    const PropertyTreePtr second = c.second ? ConfigTools::ParseDocument(c.second) : nullptr;
    EXPECT_EQ(Json(ConfigTools::ThreeWayMerge(source, first, second)), c.expected);
  }
}

// ---- The stored patch across starts

TEST_F(ConfigPatchTest, ANewConfigurationDigestDiscardsTheStoredPatch) {
  Apply(R"({"a":{"x":"1"}})");
  Restart();
  Ship(R"({"a":{"x":0,"new":true}})");
  EXPECT_EQ(Value("a/x"), "0");
  EXPECT_EQ(StoredState(), (Stored{std::nullopt, std::nullopt, "", ""}));

  // The next patch is the first one again: its counter-patch comes from the configuration.
  Apply(R"({"a":{"new":"false"}})");
  EXPECT_EQ(Read(CounterFile()), R"({"a":{"new":true}})");
}

TEST_F(ConfigPatchTest, AMissingCounterPatchBlocksEveryLaterPatch) {
  for (const char* counter : {"", "missing"}) {
    SCOPED_TRACE(counter[0] ? "deleted counter-patch" : "empty counter-patch");
    Apply(R"({"a":{"x":"1"}})");
    if (counter[0]) {
      std::filesystem::remove(CounterFile());
    } else {
      Write(CounterFile(), "");
    }
    const Stored stored = StoredState();
    log_.Clear();

    Apply(R"({"a":{"x":"2"}})");
    EXPECT_TRUE(Logged(LogType::Error, kNoCounter));
    EXPECT_TRUE(LoggedStart(LogType::Error, "The stored patch '" + PatchFile().string() + "' stays in force"));
    EXPECT_EQ(Value("a/x"), "1");
    EXPECT_EQ(StoredState(), stored);

    // Until another configuration ships.
    Restart();
    Ship(R"({"a":{"x":3}})");
    Apply(R"({"a":{"x":"2"}})");
    EXPECT_EQ(Value("a/x"), "2");
    Restart();
    Ship(kBase);
  }
}

TEST_F(ConfigPatchTest, AStoredPatchThatNoLongerParsesIsDiscardedAndTheStartGoesOn) {
  const char* corruptions[] = {
      R"({"a":{"x":"1"})",  // cut off
      R"({"a":{"x":,}})",   // no value
      "\x1f\x8b binary",    // not text at all
  };
  for (const char* corruption : corruptions) {
    SCOPED_TRACE(corruption);
    Apply(R"({"a":{"x":"1"}})");
    Write(PatchFile(), corruption);
    Restart();
    log_.Clear();

    EXPECT_EQ(Dump(), R"({"a":{"x":0},"b":{"keep":"yes"}})");
    EXPECT_TRUE(LoggedStart(LogType::Error, "The stored config patch '" + PatchFile().string() + "' is corrupted"));
    EXPECT_EQ(StoredState(), (Stored{std::nullopt, std::nullopt, "", ""}));

    // The next start is a clean one, and patches work again.
    Restart();
    log_.Clear();
    EXPECT_EQ(Value("a/x"), "0");
    EXPECT_TRUE(Errors().empty());
    Apply(R"({"a":{"x":"7"}})");
    EXPECT_EQ(Read(CounterFile()), R"({"a":{"x":0}})");
    Restart();
  }
}

TEST_F(ConfigPatchTest, AMalformedPatchIsRefusedAndNothingChanges) {
  Apply(R"({"a":{"x":"1"}})");
  const Stored stored = StoredState();
  for (const char* patch : {R"({"a":{"x":}})", R"({"a":{"x":"2")", R"({"a":1,"a":2})"}) {
    SCOPED_TRACE(patch);
    // Even with the diagnostics switch on, nothing is thrown to the caller.
    Exceptions::SetThrowExceptions(true);
    log_.Clear();
    EXPECT_NO_THROW(Apply(patch));
    Exceptions::SetThrowExceptions(false);
    EXPECT_TRUE(LoggedStart(LogType::Error, kInvalidPatch));
    EXPECT_EQ(Value("a/x"), "1");
    EXPECT_EQ(StoredState(), stored);
  }
}

// A settings store that could not read its file answers every key with the empty text: the
// stored digest is unknown, so the stored patch is neither applied nor discarded, and a new
// remote patch holds for this run only.
TEST_F(ConfigPatchTest, AStoreThatCouldNotReadItsFileNeverDiscardsTheStoredPatch) {
  Apply(R"({"a":{"x":"1"}})");
  const Stored stored = StoredState();
  ::Engine::PlayerPrefs::Close();
  ConfigTools::ResetConfigCache();
  log_.Clear();

  EXPECT_EQ(Value("a/x"), "0");
  EXPECT_TRUE(LoggedStart(LogType::Error, "The settings store could not be read; the stored config patch '" +
                                              PatchFile().string() + "' is not applied"));
  Apply(R"({"a":{"x":"2"}})");
  EXPECT_EQ(Value("a/x"), "2");
  Restart();
  EXPECT_EQ(StoredState(), stored);
  EXPECT_EQ(Value("a/x"), "1");
}

TEST_F(ConfigPatchTest, AStoredPatchFileThatIsEmptyOrNotAFileIsReported) {
  struct Case {
    const char* name;
    void (*make)(const std::filesystem::path& file);
    const char* report;
  };
  const Case cases[] = {
      {"empty", [](const std::filesystem::path& file) { Write(file, ""); }, "' is empty"},
      {"directory",
       [](const std::filesystem::path& file) {
         std::filesystem::remove(file);
         std::filesystem::create_directories(file / "inside");
       },
       "' is not a file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Apply(R"({"a":{"x":"1"}})");
    c.make(PatchFile());
    Restart();
    log_.Clear();
    EXPECT_EQ(Value("a/x"), "0");
    ASSERT_EQ(Errors().size(), 1u);
    EXPECT_TRUE(LoggedStart(LogType::Error, "The stored config patch '" + PatchFile().string() + c.report));
    std::filesystem::remove_all(PatchFile());
    std::filesystem::remove_all(CounterFile());
    Restart();
  }
}

// ---- The pair of files is never left mismatched

TEST_F(ConfigPatchTest, AFailedWriteKeepsTheStoredPairAndAppliesThePatchInMemory) {
  for (const char* blocked : {"lastCounterPatch.json.pending", "lastPatch.json.pending"}) {
    SCOPED_TRACE(blocked);
    Apply(R"({"a":{"x":"1"}})");
    const Stored stored = StoredState();
    // A directory where the pending file goes makes its write fail.
    std::filesystem::create_directories(Persistent() / blocked / "occupied");
    log_.Clear();

    Apply(R"({"b":{"keep":"no"}})");
    EXPECT_TRUE(Logged(LogType::Error, kSaveFailed));
    EXPECT_EQ(Value("a/x"), "0");
    EXPECT_EQ(Value("b/keep"), "no");
    EXPECT_EQ(StoredState(), stored);
    EXPECT_TRUE(Pending().empty());

    std::filesystem::remove_all(Persistent() / blocked);
    Restart();
    EXPECT_EQ(Dump(), R"({"a":{"x":1},"b":{"keep":"yes"}})");
    Apply("{}");
    Restart();
  }
}

// What a crash in the middle of a write leaves on the disk, and what the next start makes
// of it.
TEST_F(ConfigPatchTest, AnInterruptedWriteIsCompletedOrDiscardedAtTheNextStart) {
  const std::string first = R"({"a":{"x":"1"}})";
  const std::string firstCounter = R"({"a":{"x":0}})";
  const std::string second = R"({"b":{"keep":"no"}})";
  const std::string secondCounter = R"({"b":{"keep":"yes"}})";
  struct Case {
    const char* name;
    std::optional<std::string> counter;         // lastCounterPatch.json after the crash
    std::optional<std::string> pendingCounter;  // lastCounterPatch.json.pending
    std::optional<std::string> pendingPatch;    // lastPatch.json.pending
    std::string expectedPatch;
    std::string expectedCounter;
    std::string expectedDump;
  };
  const Case cases[] = {
      {"crash while writing the pending files", firstCounter, secondCounter, std::nullopt, first, firstCounter,
       R"({"a":{"x":1},"b":{"keep":"yes"}})"},
      {"crash after both pending files", firstCounter, secondCounter, second, second, secondCounter,
       R"({"a":{"x":0},"b":{"keep":"no"}})"},
      {"crash between the two renames", secondCounter, std::nullopt, second, second, secondCounter,
       R"({"a":{"x":0},"b":{"keep":"no"}})"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ConfigTools::ApplyPatch("{}", true, *ConfigTools::LoadConfigFromFile());
    Apply(first);
    Write(CounterFile(), *c.counter);
    if (c.pendingCounter) Write(Persistent() / "lastCounterPatch.json.pending", *c.pendingCounter);
    if (c.pendingPatch) Write(Persistent() / "lastPatch.json.pending", *c.pendingPatch);
    Restart();

    EXPECT_EQ(Dump(), c.expectedDump);
    EXPECT_EQ(StoredState(), Expected(c.expectedPatch, c.expectedCounter));
    EXPECT_TRUE(Pending().empty());
    // The completed pair undoes exactly.
    Apply(R"({"a":{"x":"9"}})");
    EXPECT_EQ(Dump(), R"({"a":{"x":9},"b":{"keep":"yes"}})");
    Restart();
  }
}

// The counter-patch goes into place first: when that fails, the patch stays pending too,
// and both are put in place once it can be done.
TEST_F(ConfigPatchTest, APatchNeverGoesIntoPlaceBeforeItsCounterPatch) {
  std::filesystem::create_directories(CounterFile() / "occupied");
  Apply(R"({"a":{"x":"1"}})");
  EXPECT_TRUE(Logged(LogType::Error, kSaveFailed));
  EXPECT_EQ(Value("a/x"), "1");
  EXPECT_FALSE(Read(PatchFile()));

  Restart();
  EXPECT_EQ(Value("a/x"), "0");
  EXPECT_FALSE(Read(PatchFile()));
  EXPECT_TRUE(Read(Persistent() / "lastPatch.json.pending"));

  std::filesystem::remove_all(CounterFile());
  Restart();
  EXPECT_EQ(Value("a/x"), "1");
  EXPECT_EQ(StoredState(), Expected(R"({"a":{"x":"1"}})", R"({"a":{"x":0}})"));
  EXPECT_TRUE(Pending().empty());
}

TEST_F(ConfigPatchTest, TheSettingsKeysAreSavedWithTheFiles) {
  const std::string patch = R"({"a":{"x":"1"}})";
  Apply(patch);
  // A restart reads the settings file again: only saved values survive.
  Restart();
  EXPECT_EQ(StoredState(), Expected(patch, R"({"a":{"x":0}})"));
  EXPECT_EQ(Value("a/x"), "1");
}

}  // namespace
}  // namespace Velmarin::Testing
