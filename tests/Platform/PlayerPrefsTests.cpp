/*
 * Exercises the PlayerPrefs key-value store against a real SQLite file in a temporary directory:
 * typed round trips, what Save commits, deletion, memory-only use and recovery from damaged files.
 * The store is reached through static calls, so its state belongs to the whole process; the
 * fixture opens it before a test and closes it afterwards. Many tests follow one path: set values,
 * Save, reopen through Restart and read back, so that the reads come from the file and not from
 * memory. The corruption tests put a bad file in place first, then check the log, the file moved
 * aside and the store that replaces it.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include "Platform/Engine/PlayerPrefs.h"
#include "tests/Support/LogCapture.h"
#include "tests/Support/TempDirectory.h"

namespace {

using Engine::PlayerPrefs;
namespace fs = std::filesystem;

// Binary mode leaves the bytes untranslated, so contents can be compared exactly. A file that
// cannot be opened reads as an empty string.
std::string ReadAll(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces the whole content. The temporary stream closes at the end of the statement, so the
// bytes are written out before the next call looks at the file. Missing parent directories are not
// created here.
void WriteAll(const fs::path& file, std::string_view content) {
  std::ofstream(file, std::ios::binary | std::ios::trunc).write(content.data(), static_cast<std::streamsize>(content.size()));
}

class PlayerPrefsTest : public testing::Test {
 protected:
  // A fatal failure here makes gtest skip the test body, so no test runs on a store that did not
  // open.
  void SetUp() override { ASSERT_TRUE(PlayerPrefs::Open(Dir())); }
  void TearDown() override { PlayerPrefs::Close(); }

  // A directory that does not exist yet: Open creates it.
  fs::path Dir() const { return temp_.Path() / "files"; }
  fs::path File() const { return Dir() / PlayerPrefs::FileName; }
  // What the next run of the program sees.
  void Restart() { ASSERT_TRUE(PlayerPrefs::Open(Dir())); }

  // Destroyed with the fixture, which happens after TearDown, so the store is already closed by
  // then.
  Velmarin::Testing::TempDirectory temp_;
};

TEST_F(PlayerPrefsTest, SavedValuesSurviveARestartWithTheirTypes) {
  EXPECT_EQ(PlayerPrefs::GetFilePath(), File());
  // The length is needed because of the embedded zero byte: without it the string would end after
  // "a". The five bytes are a, 00, b, FF and FE; the last two are not valid UTF-8.
  const std::string binary("a\0b\xFF\xFE", 5);
  PlayerPrefs::SetString("Core_PatchedConfigHash", "d41d8cd98f00b204e9800998ecf8427e");
  PlayerPrefs::SetString("empty", "");
  PlayerPrefs::SetString("binary", binary);
  PlayerPrefs::SetInt("money", -42);
  PlayerPrefs::SetInt("max", std::numeric_limits<std::int32_t>::max());
  PlayerPrefs::SetInt("min", std::numeric_limits<std::int32_t>::min());
  PlayerPrefs::SetFloat("volume", 0.1f);
  PlayerPrefs::SetFloat("infinite", -std::numeric_limits<float>::infinity());
  PlayerPrefs::SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
  ASSERT_TRUE(PlayerPrefs::Save());

  Restart();
  EXPECT_EQ(PlayerPrefs::GetString("Core_PatchedConfigHash"), "d41d8cd98f00b204e9800998ecf8427e");
  EXPECT_TRUE(PlayerPrefs::HasKey("empty"));
  // The non-empty default tells a stored empty string from a missing key.
  EXPECT_EQ(PlayerPrefs::GetString("empty", "default"), "");
  EXPECT_EQ(PlayerPrefs::GetString("binary"), binary);
  EXPECT_EQ(PlayerPrefs::GetInt("money"), -42);
  EXPECT_EQ(PlayerPrefs::GetInt("max"), std::numeric_limits<std::int32_t>::max());
  EXPECT_EQ(PlayerPrefs::GetInt("min"), std::numeric_limits<std::int32_t>::min());
  // Exact equality is meant. 0.1f has no exact binary form, so storing it as text with too few
  // digits would show up here.
  EXPECT_EQ(PlayerPrefs::GetFloat("volume"), 0.1f);
  EXPECT_EQ(PlayerPrefs::GetFloat("infinite"), -std::numeric_limits<float>::infinity());
  // NaN never equals itself, hence isnan. The default of 1.0f makes a lost value fail the check.
  EXPECT_TRUE(std::isnan(PlayerPrefs::GetFloat("nan", 1.0f)));
  EXPECT_FALSE(PlayerPrefs::HasKey("never set"));
  EXPECT_EQ(PlayerPrefs::GetString("never set"), "");
  EXPECT_EQ(PlayerPrefs::GetInt("never set"), 0);
  EXPECT_EQ(PlayerPrefs::GetFloat("never set"), 0.0f);
}

TEST_F(PlayerPrefsTest, OnlySavedChangesSurviveARestart) {
  PlayerPrefs::SetInt("CurrentLevelIndex", 4);
  ASSERT_TRUE(PlayerPrefs::Save());
  PlayerPrefs::SetInt("CurrentLevelIndex", 5);
  PlayerPrefs::SetInt("money", 300);
  EXPECT_EQ(PlayerPrefs::GetInt("CurrentLevelIndex"), 5);  // held in memory meanwhile

  // Reopening without Save drops the pending 5 and 300, so the file's 4 comes back.
  Restart();
  EXPECT_EQ(PlayerPrefs::GetInt("CurrentLevelIndex"), 4);
  EXPECT_FALSE(PlayerPrefs::HasKey("money"));

  // A later save commits everything changed since the last one, not just the last change.
  PlayerPrefs::SetInt("money", 10);
  PlayerPrefs::SetString("Core_LastPatchId", "abc");
  ASSERT_TRUE(PlayerPrefs::Save());
  ASSERT_TRUE(PlayerPrefs::Save());  // nothing new: still fine
  Restart();
  EXPECT_EQ(PlayerPrefs::GetInt("money"), 10);
  EXPECT_EQ(PlayerPrefs::GetString("Core_LastPatchId"), "abc");
  // This key was not set again after the first restart, so saving other keys must leave its stored
  // value alone.
  EXPECT_EQ(PlayerPrefs::GetInt("CurrentLevelIndex"), 4);
}

TEST_F(PlayerPrefsTest, SavedValuesAreOnDiskBeforeTheStoreCloses) {
  // A copy of the files right after Save is what a killed process leaves behind.
  PlayerPrefs::SetInt("money", 77);
  ASSERT_TRUE(PlayerPrefs::Save());
  PlayerPrefs::SetInt("money", 78);  // not saved
  const fs::path crashed = temp_.Path() / "crashed";
  fs::create_directories(crashed);
  // With a write-ahead log, committed data can still sit in the "-wal" file, so copying the main
  // file alone could miss the 77. The log need not exist, which is why each copy is conditional.
  for (const char* suffix : {"", "-wal"}) {
    fs::path from = File();
    // Appends to the file name itself; the / operator would add a path component instead.
    from += suffix;
    if (fs::exists(from)) fs::copy_file(from, crashed / from.filename());
  }
  // Opening another directory replaces the values in memory, including the unsaved 78, so 77 can
  // only come from the copied files.
  ASSERT_TRUE(PlayerPrefs::Open(crashed));
  EXPECT_EQ(PlayerPrefs::GetInt("money"), 77);
}

TEST_F(PlayerPrefsTest, ReadingAKeyOfAnotherTypeGivesTheDefault) {
  PlayerPrefs::SetInt("int", 7);
  PlayerPrefs::SetFloat("float", 2.5f);
  PlayerPrefs::SetString("string", "12");
  // A key holds one value of one type: the later SetString replaces the integer altogether.
  PlayerPrefs::SetInt("retyped", 1);
  PlayerPrefs::SetString("retyped", "now text");
  // The first pass reads the values from memory, the second from the file, because the pass ends
  // with Save and Restart. Both must apply the same type rules.
  for (int run = 0; run < 2; ++run) {
    SCOPED_TRACE(run == 0 ? "in memory" : "after a restart");
    EXPECT_EQ(PlayerPrefs::GetString("int", "d"), "d");
    // Numbers are not converted between types: the stored 7 does not read as 7.0f, and below the
    // text "12" is not parsed as an integer.
    EXPECT_EQ(PlayerPrefs::GetFloat("int", -1.0f), -1.0f);
    EXPECT_EQ(PlayerPrefs::GetInt("float", -1), -1);
    EXPECT_EQ(PlayerPrefs::GetString("float", "d"), "d");
    EXPECT_EQ(PlayerPrefs::GetInt("string", -1), -1);
    EXPECT_EQ(PlayerPrefs::GetFloat("string", -1.0f), -1.0f);
    EXPECT_EQ(PlayerPrefs::GetString("retyped"), "now text");
    EXPECT_EQ(PlayerPrefs::GetInt("retyped", -1), -1);
    EXPECT_TRUE(PlayerPrefs::HasKey("int") && PlayerPrefs::HasKey("float") && PlayerPrefs::HasKey("string"));
    ASSERT_TRUE(PlayerPrefs::Save());
    Restart();
  }
}

TEST_F(PlayerPrefsTest, DeleteKeyIsPersistedBySave) {
  PlayerPrefs::SetInt("a", 1);
  PlayerPrefs::SetInt("b", 2);
  ASSERT_TRUE(PlayerPrefs::Save());

  PlayerPrefs::DeleteKey("a");
  EXPECT_FALSE(PlayerPrefs::HasKey("a"));
  EXPECT_EQ(PlayerPrefs::GetInt("a", -1), -1);
  Restart();  // the deletion was not saved
  EXPECT_EQ(PlayerPrefs::GetInt("a"), 1);

  // Has to be repeated, since the restart brought "a" back from the file.
  PlayerPrefs::DeleteKey("a");
  // Deleting a key that does not exist must not make the Save below fail.
  PlayerPrefs::DeleteKey("not there");
  ASSERT_TRUE(PlayerPrefs::Save());
  Restart();
  EXPECT_FALSE(PlayerPrefs::HasKey("a"));
  EXPECT_EQ(PlayerPrefs::GetInt("b"), 2);
}

// The last operation on a key decides what Save writes. "a" is on disk as 1, is deleted and then
// set to 2, so 2 remains; "b" is set and then deleted, so it never appears.
TEST_F(PlayerPrefsTest, SetAfterDeleteKeyWinsAtSave) {
  PlayerPrefs::SetInt("a", 1);
  ASSERT_TRUE(PlayerPrefs::Save());
  PlayerPrefs::DeleteKey("a");
  PlayerPrefs::SetInt("a", 2);
  PlayerPrefs::SetInt("b", 1);
  PlayerPrefs::DeleteKey("b");
  ASSERT_TRUE(PlayerPrefs::Save());
  Restart();
  EXPECT_EQ(PlayerPrefs::GetInt("a"), 2);
  EXPECT_FALSE(PlayerPrefs::HasKey("b"));
}

TEST_F(PlayerPrefsTest, DeleteAllIsPersistedBySaveAndKeepsLaterValues) {
  PlayerPrefs::SetInt("money", 100);
  PlayerPrefs::SetString("Core_LastPatchId", "x");
  ASSERT_TRUE(PlayerPrefs::Save());

  PlayerPrefs::DeleteAll();
  EXPECT_FALSE(PlayerPrefs::HasKey("money"));
  Restart();  // not saved
  EXPECT_EQ(PlayerPrefs::GetInt("money"), 100);

  PlayerPrefs::DeleteAll();
  // Set after DeleteAll and before Save, so Save has to clear the old rows without losing this
  // one.
  PlayerPrefs::SetInt("CurrentLevelIndex", 0);
  ASSERT_TRUE(PlayerPrefs::Save());
  Restart();
  EXPECT_FALSE(PlayerPrefs::HasKey("money"));
  EXPECT_FALSE(PlayerPrefs::HasKey("Core_LastPatchId"));
  // HasKey is used because the stored 0 equals what GetInt returns for a missing key.
  EXPECT_TRUE(PlayerPrefs::HasKey("CurrentLevelIndex"));
}

TEST_F(PlayerPrefsTest, KeysAndValuesAreStoredLiterally) {
  const std::vector<std::string> texts{
      "it's",
      "\"quoted\"",
      "'); DROP TABLE prefs; --",
      "x' OR '1'='1",
      "?1 ?2 :name @p $v",
      "",
      "PurchasedUpgrade_{0}",
      "\xF0\x9F\x99\x82 \xD0\xBA\xD0\xBB\xD1\x8E\xD1\x87",
  };
  // An unrelated entry that would vanish if one of the texts were run as SQL.
  PlayerPrefs::SetInt("canary", 1);
  for (std::size_t i = 0; i < texts.size(); ++i) {
    // Each text serves once as a key and once as a value. The value is the next text in the list
    // and the last wraps round: with 8 texts, index 7 gets (7 + 1) % 8 = 0. As key and value
    // differ, swapping them would be noticed.
    PlayerPrefs::SetString(texts[i], texts[(i + 1) % texts.size()]);
  }
  ASSERT_TRUE(PlayerPrefs::Save());
  Restart();
  EXPECT_EQ(PlayerPrefs::GetInt("canary"), 1);
  for (std::size_t i = 0; i < texts.size(); ++i) {
    EXPECT_EQ(PlayerPrefs::GetString(texts[i], "missing"), texts[(i + 1) % texts.size()]) << "key " << texts[i];
  }
}

TEST_F(PlayerPrefsTest, AnEmptyFileIsAnEmptyStoreNotACorruptOne) {
  PlayerPrefs::Close();
  fs::create_directories(Dir());
  // SQLite accepts a file of zero bytes as a new, empty database.
  WriteAll(File(), "");
  Velmarin::Testing::LogCapture log;
  Restart();
  EXPECT_EQ(log.Count(), 0u);
  EXPECT_FALSE(fs::exists(Dir() / "settings.sqlite.corrupt"));
  PlayerPrefs::SetInt("a", 1);
  ASSERT_TRUE(PlayerPrefs::Save());
  Restart();
  EXPECT_EQ(PlayerPrefs::GetInt("a"), 1);
}

TEST_F(PlayerPrefsTest, BeforeOpenTheStoreIsMemoryOnly) {
  // Undoes the Open done by SetUp.
  PlayerPrefs::Close();
  EXPECT_FALSE(PlayerPrefs::IsOpen());
  EXPECT_TRUE(PlayerPrefs::GetFilePath().empty());
  PlayerPrefs::SetInt("a", 1);
  EXPECT_EQ(PlayerPrefs::GetInt("a"), 1);
  // With no file behind the store, Save reports failure although the value stays readable.
  EXPECT_FALSE(PlayerPrefs::Save());
  Restart();  // opening replaces the memory-only values with the file's
  EXPECT_FALSE(PlayerPrefs::HasKey("a"));
}

TEST_F(PlayerPrefsTest, AnUnusableDirectoryLeavesAWorkingMemoryOnlyStore) {
  PlayerPrefs::SetInt("a", 1);
  ASSERT_TRUE(PlayerPrefs::Save());
  WriteAll(temp_.Path() / "plain-file", "x");
  Velmarin::Testing::LogCapture log;
  // The parent is a regular file, so the directory cannot be created. The failed Open also lets go
  // of the previous store: "a" is gone from memory below, while its file stays intact.
  EXPECT_FALSE(PlayerPrefs::Open(temp_.Path() / "plain-file" / "sub"));
  ASSERT_EQ(log.Messages(Engine::LogType::Error).size(), 1u);
  EXPECT_NE(log.Messages(Engine::LogType::Error)[0].find("kept in memory"), std::string::npos);
  EXPECT_FALSE(PlayerPrefs::IsOpen());
  PlayerPrefs::SetInt("b", 2);
  EXPECT_EQ(PlayerPrefs::GetInt("b"), 2);
  EXPECT_FALSE(PlayerPrefs::HasKey("a"));
  Restart();
  EXPECT_EQ(PlayerPrefs::GetInt("a"), 1);  // the good file was never touched
}

// Ways a settings file goes bad. Each writes the bad file over the current one.
struct CorruptionCase {
  // Becomes part of the generated test name, so it must be unique and hold only letters, digits
  // and underscores.
  const char* name;
  // Called with the store closed and no file at the path; it has to leave the store closed again.
  void (*make)(const fs::path& file);
};

// Plain text without the header that starts an SQLite file.
void NotADatabase(const fs::path& file) { WriteAll(file, "money=100\nCurrentLevelIndex=3\n"); }

void DamagedPages(const fs::path& file) {
  // A real settings file whose first page is overwritten after the header.
  PlayerPrefs::Open(file.parent_path());
  for (int i = 0; i < 50; ++i) PlayerPrefs::SetInt("key" + std::to_string(i), i);
  PlayerPrefs::Save();
  PlayerPrefs::Close();
  std::string bytes = ReadAll(file);
  // Makes sure that there is a full first page to overwrite. A failure returns from this function
  // only, so the calling test checks for it.
  ASSERT_GT(bytes.size(), 4096u);
  // The first 100 bytes, SQLite's file header, stay intact, so the file still looks like a
  // database until the rest of the page is read.
  for (std::size_t i = 100; i < 4096; ++i) bytes[i] = '\xA5';
  WriteAll(file, bytes);
}

// sqlite3_open creates the file if it is missing, and sqlite3_exec runs every statement in the
// string. The assertions return from this helper alone.
void WriteDatabase(const fs::path& file, const char* sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(db);
}

// Valid SQLite files that hold something else.
void ForeignTableOfTheSameName(const fs::path& file) {
  // The table name matches but the columns do not, so finding a table called prefs is not enough
  // to accept the file.
  WriteDatabase(file, "CREATE TABLE prefs(name TEXT, score REAL); INSERT INTO prefs VALUES('a', 1.5);");
}
// A sound database without a prefs table. Unlike an empty file, it counts as bad, so the store
// does not add its own table to it.
void ForeignTables(const fs::path& file) {
  WriteDatabase(file, "CREATE TABLE scores(name TEXT, score REAL); INSERT INTO scores VALUES('a', 1.5);");
}

// Adds only the parameter interface, because PlayerPrefsTest already brings in testing::Test.
class PlayerPrefsCorruption : public PlayerPrefsTest, public testing::WithParamInterface<CorruptionCase> {};

TEST_P(PlayerPrefsCorruption, TheBadFileIsMovedAsideAndTheStoreStartsEmpty) {
  PlayerPrefs::SetInt("lost", 1);
  ASSERT_TRUE(PlayerPrefs::Save());
  PlayerPrefs::Close();
  // The cases that create tables need a fresh file: CREATE TABLE prefs would fail on the store's
  // own one.
  fs::remove(File());
  GetParam().make(File());
  // An assertion that failed inside make does not stop this test by itself.
  ASSERT_FALSE(HasFatalFailure());
  const std::string badBytes = ReadAll(File());

  // Starts after make, because DamagedPages opens the store too and only the messages of the
  // Restart below should count.
  Velmarin::Testing::LogCapture log;
  Restart();
  const auto errors = log.Messages(Engine::LogType::Error);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("'" + File().string() + "' is corrupt or unreadable"), std::string::npos) << errors[0];
  EXPECT_NE(errors[0].find("settings.sqlite.corrupt'"), std::string::npos) << errors[0];

  const fs::path aside = Dir() / "settings.sqlite.corrupt";
  ASSERT_TRUE(fs::exists(aside));
  EXPECT_TRUE(ReadAll(aside) == badBytes) << "the file moved aside differs from the bad file";
  EXPECT_TRUE(PlayerPrefs::IsOpen());
  EXPECT_FALSE(PlayerPrefs::HasKey("lost"));
  // DamagedPages wrote this key; nothing is salvaged from a bad file.
  EXPECT_FALSE(PlayerPrefs::HasKey("key1"));

  PlayerPrefs::SetString("fresh", "start");
  ASSERT_TRUE(PlayerPrefs::Save());
  Restart();
  EXPECT_EQ(PlayerPrefs::GetString("fresh"), "start");
  EXPECT_TRUE(ReadAll(aside) == badBytes) << "the file moved aside differs from the bad file";
}

INSTANTIATE_TEST_SUITE_P(Files, PlayerPrefsCorruption,
                         testing::Values(CorruptionCase{"NotADatabase", NotADatabase},
                                         CorruptionCase{"DamagedPages", DamagedPages},
                                         CorruptionCase{"ForeignTableOfTheSameName", ForeignTableOfTheSameName},
                                         CorruptionCase{"ForeignTables", ForeignTables}),
                         [](const testing::TestParamInfo<CorruptionCase>& p) { return p.param.name; });

// The UPDATE swaps the table's stored definition for text that does not parse. Changing
// schema_version makes the store's open connection reload the schema, so the next Save meets the
// damage instead of working from its cached copy.
TEST_F(PlayerPrefsTest, AFileDamagedWhileOpenIsMovedAsideAtSaveAndEverythingHeldIsWritten) {
  PlayerPrefs::SetInt("saved", 1);
  ASSERT_TRUE(PlayerPrefs::Save());
  PlayerPrefs::SetInt("pending", 2);
  // Another writer damages the table's definition behind the store's back.
  WriteDatabase(File(),
                "PRAGMA writable_schema=ON; UPDATE sqlite_master SET sql='garbage' WHERE name='prefs';"
                "PRAGMA schema_version=1000;");
  Velmarin::Testing::LogCapture log;
  EXPECT_TRUE(PlayerPrefs::Save());
  const auto errors = log.Messages(Engine::LogType::Error);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("moved to"), std::string::npos) << errors[0];
  EXPECT_TRUE(fs::exists(Dir() / "settings.sqlite.corrupt"));
  Restart();
  // This value was committed before the damage and has not changed since. Writing only pending
  // changes to the new file would lose it, so Save must write everything held in memory.
  EXPECT_EQ(PlayerPrefs::GetInt("saved"), 1);
  EXPECT_EQ(PlayerPrefs::GetInt("pending"), 2);
}

TEST_F(PlayerPrefsTest, AnEarlierCorruptFileIsNeverReplaced) {
  PlayerPrefs::Close();
  WriteAll(File(), "first bad file");
  Restart();
  PlayerPrefs::Close();
  WriteAll(File(), "second bad file");
  Restart();
  EXPECT_EQ(ReadAll(Dir() / "settings.sqlite.corrupt"), "first bad file");
  // The plain name is already taken by the first file, so the second gets a number.
  EXPECT_EQ(ReadAll(Dir() / "settings.sqlite.corrupt.1"), "second bad file");
  EXPECT_TRUE(PlayerPrefs::IsOpen());
}

}  // namespace
