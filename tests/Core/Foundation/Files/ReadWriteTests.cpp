/*
 * Exercises the blocking read, write, move and delete operations of FileUtility on real files
 * under the fixture's temporary directory. Tests prepare and inspect files with the fixture's raw
 * helpers, so a fault in the code under test cannot hide itself by being used on both sides. The
 * captured log is part of the contract: refused operations return false and log one error, whereas
 * a full disk or a missing file is reported through the return value alone. Failures with other
 * codes are thrown, and the file that was there before must survive them.
 */
#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <vector>

#include "tests/Core/Foundation/Files/FilesFixture.h"

namespace {

using Velmarin::Utility::FileUtility;
using Velmarin::Utility::TargetDirectory;
using Engine::LogType;

class ReadWriteTests : public Velmarin::Testing::FilesFixture {};

// Lowers the process's file-size limit for a scope, so writes past it fail (EFBIG) as a
// full device would fail them halfway.
class FileSizeLimit {
 public:
  // The signal is ignored before the limit drops, because the default action of SIGXFSZ ends the
  // process. With it ignored, the write call returns an error instead.
  explicit FileSizeLimit(rlim_t bytes) {
    previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
    ::getrlimit(RLIMIT_FSIZE, &previous_);
    // Only the soft limit changes. The hard limit stays as it was, so the destructor can raise the
    // soft one again without special rights.
    rlimit lowered = previous_;
    lowered.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &lowered);
  }
  // Undoes the constructor in reverse: the limit is lifted while the signal is still ignored, so
  // no write can meet the low limit with the default action in place.
  ~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &previous_);
    std::signal(SIGXFSZ, previousHandler_);
  }
  // A copy would restore the saved settings a second time, possibly in the middle of another
  // scope, so copying is ruled out.
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  // The limits and handler found on entry, kept for the destructor. Both belong to the whole
  // process, not to one thread.
  rlimit previous_{};
  void (*previousHandler_)(int) = nullptr;
};

TEST_F(ReadWriteTests, WrittenFilesReadBackWithTheirDirectoriesCreated) {
  ASSERT_TRUE(FileUtility::WriteTextFile("Config/patches/lastPatch.json", "{\"a\":1}", TargetDirectory::PersistentDataPath));
  EXPECT_EQ(ReadRaw(Persistent() / "Config" / "patches" / "lastPatch.json"), "{\"a\":1}");  // no byte-order mark
  EXPECT_TRUE(FileUtility::DirectoryExists("Config/patches", TargetDirectory::PersistentDataPath));
  EXPECT_TRUE(FileUtility::FileExists("Config/patches/lastPatch.json", TargetDirectory::PersistentDataPath));
  EXPECT_FALSE(FileUtility::FileExists("Config/patches", TargetDirectory::PersistentDataPath));  // a directory

  // Zero bytes in the middle and 0xFF would show up any handling of the data as a C string or as
  // text.
  const FileUtility::Bytes binary{0, 1, 2, 0xFF, 0, 7};
  ASSERT_TRUE(FileUtility::WriteBinaryFile("bin/data", binary, TargetDirectory::Cache));
  EXPECT_EQ(FileUtility::ReadBinaryFile("bin/data", TargetDirectory::Cache), binary);

  // Under the global root, absolute paths are used as they are.
  const std::string absolute = (Root() / "global" / "g.txt").string();
  ASSERT_TRUE(FileUtility::WriteTextFile(absolute, "g", TargetDirectory::Global));
  EXPECT_EQ(FileUtility::ReadTextFile(absolute, TargetDirectory::Global), "g");
  EXPECT_EQ(log_.Count(), 0u);
}

// None and empty are different answers here: std::nullopt means there was no file to read, while
// an existing file of zero bytes gives an empty value.
TEST_F(ReadWriteTests, MissingFilesReadAsNoneAndEmptyFilesAsEmpty) {
  EXPECT_EQ(FileUtility::ReadBinaryFile("missing.bin", TargetDirectory::PersistentDataPath), std::nullopt);
  EXPECT_EQ(FileUtility::ReadTextFile("missing/deeper.txt", TargetDirectory::PersistentDataPath), std::nullopt);
  EXPECT_EQ(FileUtility::ReadTextFile("", TargetDirectory::PersistentDataPath), std::nullopt);  // the root is a directory
  WriteRaw(Persistent() / "empty", "");
  EXPECT_EQ(FileUtility::ReadBinaryFile("empty", TargetDirectory::PersistentDataPath), FileUtility::Bytes{});
  EXPECT_EQ(FileUtility::ReadTextFile("empty", TargetDirectory::PersistentDataPath), "");
  EXPECT_EQ(log_.Count(), 0u);
}

TEST_F(ReadWriteTests, TextIsDecodedAsUtf8) {
  // The literals are split, as in "a\xFF" "b\xC3", because a hex escape takes as many hex digits
  // as follow, and 'b' is one. In that row the lone 0xFF and the cut-off 0xC3 each turn into one
  // replacement character.
  const struct {
    std::string bytes;
    std::string text;
  } cases[] = {
      {"\xEF\xBB\xBF{\"k\":\"v\"}", "{\"k\":\"v\"}"},  // the byte-order mark is skipped
      {"caf\xC3\xA9 \xEF\xBF\xBD", "caf\xC3\xA9 \xEF\xBF\xBD"},
      {"a\xFF" "b\xC3", "a\xEF\xBF\xBD" "b\xEF\xBF\xBD"},  // ill-formed bytes become U+FFFD
      {"line\r\nend", "line\r\nend"},                      // unchanged, unlike the streaming-assets reader
  };
  for (const auto& c : cases) {
    WriteRaw(Persistent() / "t.txt", c.bytes);
    EXPECT_EQ(FileUtility::ReadTextFile("t.txt", TargetDirectory::PersistentDataPath), c.text);
  }
}

TEST_F(ReadWriteTests, ReplacingAFileLeavesOnlyTheNewContentWithItsMode) {
  // The old content is longer than the new one, so overwriting in place without truncating would
  // leave a visible tail.
  WriteRaw(Persistent() / "cache.json", "old old old old");
  ::chmod((Persistent() / "cache.json").c_str(), 0600);
  ASSERT_TRUE(FileUtility::WriteTextFile("cache.json", "new", TargetDirectory::PersistentDataPath));
  EXPECT_EQ(ReadRaw(Persistent() / "cache.json"), "new");
  // A single entry shows that nothing used during the replacement is left in the directory.
  EXPECT_EQ(Entries(Persistent()), std::vector<std::string>{"cache.json"});
  struct stat st {};
  ASSERT_EQ(::stat((Persistent() / "cache.json").c_str(), &st), 0);
  // The mask drops the file type bits of st_mode and keeps the permissions, which must still be
  // the 0600 set before the write, not a default for new files.
  EXPECT_EQ(st.st_mode & 07777, 0600u);
}

TEST_F(ReadWriteTests, AWriteThatFailsHalfwayKeepsTheFileThatWasThere) {
  WriteRaw(Persistent() / "cache.json", "good content");
  // 65536 bytes against a limit of 4096, so the write gets part of the way before it fails.
  const std::string big(64 * 1024, 'x');
  // The limit lives inside the try block, so unwinding restores it before the handler runs and
  // before the files are checked. The code expected there is EFBIG, 27 or 0x1B, in the low bits of
  // 0x80070000.
  try {
    FileSizeLimit limit(4096);
    FileUtility::WriteTextFile("cache.json", big, TargetDirectory::PersistentDataPath);
    // Records the failure without leaving the test, so the checks on the old file below still run.
    ADD_FAILURE() << "the failure did not reach the caller";
  } catch (const System::IOException& e) {
    // "File too large" is a coded I/O failure the filter passes on.
    EXPECT_EQ(static_cast<std::uint32_t>(e.HResult()), 0x8007001Bu);
  }
  EXPECT_EQ(ReadRaw(Persistent() / "cache.json"), "good content");
  EXPECT_EQ(Entries(Persistent()), std::vector<std::string>{"cache.json"});  // no temporary file left
}

TEST_F(ReadWriteTests, AFullDiskReturnsFalseQuietly) {
  // The device /dev/full can be opened, but writes to it fail with "no space left"; it exists on
  // Linux, hence the skip elsewhere.
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  EXPECT_FALSE(FileUtility::WriteTextFile("/dev/full", "does not fit", TargetDirectory::Global));
  EXPECT_FALSE(FileUtility::WriteBinaryFile("/dev/full", FileUtility::Bytes{1, 2, 3}, TargetDirectory::Global));
  EXPECT_EQ(log_.Count(), 0u);
}

TEST_F(ReadWriteTests, OtherCodedFailuresReachTheCaller) {
  // The directory takes the name that the write wants. EISDIR is 21, or 0x15, which gives the
  // result code 0x80070015, one that the filter passes on.
  std::filesystem::create_directories(Persistent() / "taken");
  try {
    FileUtility::WriteTextFile("taken", "x", TargetDirectory::PersistentDataPath);
    FAIL() << "no failure";
  } catch (const System::IOException& e) {
    EXPECT_EQ(static_cast<std::uint32_t>(e.HResult()), 0x80070015u);  // EISDIR
    EXPECT_EQ(e.Message(), "Is a directory : '" + (Persistent() / "taken").string() + "'");
  }
  // The failed write must not have replaced or removed the directory.
  EXPECT_TRUE(std::filesystem::is_directory(Persistent() / "taken"));
  EXPECT_EQ(log_.Count(), 0u);
}

// Neither an empty path nor "/" has a parent directory in which the file could be created. The
// refusal comes back as false with a logged error, not as an exception.
TEST_F(ReadWriteTests, PathsWithoutAParentAreRefusedWithAnError) {
  const struct {
    std::string path;
  } cases[] = {{""}, {"/"}};
  for (const auto& c : cases) {
    // Clearing per row lets the check below demand exactly one message for this path.
    log_.Clear();
    EXPECT_FALSE(FileUtility::WriteTextFile(c.path, "x", TargetDirectory::Global));
    EXPECT_EQ(log_.Messages(LogType::Error), std::vector<std::string>{"Can't get parent directory of target path " + c.path});
  }
}

TEST_F(ReadWriteTests, MovingNeverOverwrites) {
  WriteRaw(Persistent() / "Temp" / "a.part", "downloaded");
  WriteRaw(Persistent() / "AssetBundles" / "a", "occupying");
  // The destination is occupied, so the move stops before touching either file; both contents are
  // compared afterwards.
  EXPECT_FALSE(FileUtility::MoveFile("Temp/a.part", "AssetBundles/a", TargetDirectory::PersistentDataPath));
  EXPECT_EQ(log_.Messages(LogType::Error), std::vector<std::string>{"Cannot move file to the occupied path."});
  EXPECT_EQ(ReadRaw(Persistent() / "Temp" / "a.part"), "downloaded");
  EXPECT_EQ(ReadRaw(Persistent() / "AssetBundles" / "a"), "occupying");
}

TEST_F(ReadWriteTests, MovingCreatesTheDestinationDirectory) {
  WriteRaw(Persistent() / "Temp" / "a.part", "downloaded");
  // Neither "AssetBundles" nor "x" exists yet, and the move has to create both.
  ASSERT_TRUE(FileUtility::MoveFile("Temp/a.part", "AssetBundles/x/a.png", TargetDirectory::PersistentDataPath));
  EXPECT_EQ(ReadRaw(Persistent() / "AssetBundles" / "x" / "a.png"), "downloaded");
  EXPECT_FALSE(std::filesystem::exists(Persistent() / "Temp" / "a.part"));

  // A missing source does nothing and says nothing.
  EXPECT_FALSE(FileUtility::MoveFile("Temp/none", "AssetBundles/none", TargetDirectory::PersistentDataPath));
  EXPECT_FALSE(std::filesystem::exists(Persistent() / "AssetBundles" / "none"));
  EXPECT_EQ(log_.Count(), 0u);
}

// Creating and deleting describe the state wanted at the end, so repeating either one succeeds: an
// existing directory counts as created and an absent file or directory as deleted.
TEST_F(ReadWriteTests, DirectoriesAndDeletions) {
  ASSERT_TRUE(FileUtility::CreateDirectory("a/b/c", TargetDirectory::Cache));
  EXPECT_TRUE(std::filesystem::is_directory(Root() / "cache" / "a" / "b" / "c"));
  EXPECT_TRUE(FileUtility::CreateDirectory("a/b/c", TargetDirectory::Cache));  // already there
  WriteRaw(Root() / "cache" / "a" / "b" / "c" / "f.txt", "f");

  ASSERT_TRUE(FileUtility::DeleteFile("a/b/c/f.txt", TargetDirectory::Cache));
  EXPECT_FALSE(std::filesystem::exists(Root() / "cache" / "a" / "b" / "c" / "f.txt"));
  EXPECT_TRUE(FileUtility::DeleteFile("a/b/c/f.txt", TargetDirectory::Cache));  // nothing left to delete

  // Puts a file back into the tree, so deleting "a" has to remove a directory that is not empty.
  WriteRaw(Root() / "cache" / "a" / "b" / "g.txt", "g");
  ASSERT_TRUE(FileUtility::DeleteDirectory("a", TargetDirectory::Cache));
  EXPECT_FALSE(std::filesystem::exists(Root() / "cache" / "a"));
  EXPECT_TRUE(FileUtility::DeleteDirectory("a", TargetDirectory::Cache));
  EXPECT_EQ(log_.Count(), 0u);
}

TEST_F(ReadWriteTests, StreamingAssetsAreNeverModified) {
  WriteRaw(Assets() / "a.txt", "shipped");
  // Each row wraps one modifying call together with the exact message it logs. Writes, blocking or
  // not, use one text; creating, deleting and moving use another. DeleteDirectory gets an empty
  // path, which names the assets root itself, so a missing refusal would wipe the whole directory.
  const struct {
    const char* name;
    std::function<bool()> operation;
    std::string error;
  } cases[] = {
      {"WriteBinaryFile", [] { return FileUtility::WriteBinaryFile("a.txt", FileUtility::Bytes{1}, TargetDirectory::StreamingAssets); },
       "You can't write to Streaming assets in runtime!"},
      {"WriteTextFile", [] { return FileUtility::WriteTextFile("a.txt", "x", TargetDirectory::StreamingAssets); },
       "You can't write to Streaming assets in runtime!"},
      {"WriteBinaryFileAsync",
       [] { return FileUtility::WriteBinaryFileAsync("a.txt", FileUtility::Bytes{1}, TargetDirectory::StreamingAssets); },
       "You can't write to Streaming assets in runtime!"},
      {"WriteTextFileAsync", [] { return FileUtility::WriteTextFileAsync("a.txt", "x", TargetDirectory::StreamingAssets); },
       "You can't write to Streaming assets in runtime!"},
      {"CreateDirectory", [] { return FileUtility::CreateDirectory("d", TargetDirectory::StreamingAssets); },
       "You can't modify Streaming Assets in runtime!"},
      {"DeleteFile", [] { return FileUtility::DeleteFile("a.txt", TargetDirectory::StreamingAssets); },
       "You can't modify Streaming Assets in runtime!"},
      {"DeleteDirectory", [] { return FileUtility::DeleteDirectory("", TargetDirectory::StreamingAssets); },
       "You can't modify Streaming Assets in runtime!"},
      {"MoveFile", [] { return FileUtility::MoveFile("a.txt", "b.txt", TargetDirectory::StreamingAssets); },
       "You can't modify Streaming Assets in runtime!"},
  };
  for (const auto& c : cases) {
    log_.Clear();
    EXPECT_FALSE(c.operation()) << c.name;
    EXPECT_EQ(log_.Messages(LogType::Error), std::vector<std::string>{c.error}) << c.name;
  }
  // Checked once after all rows, which works because no operation may have added, removed or
  // changed anything.
  EXPECT_EQ(Entries(Assets()), std::vector<std::string>{"a.txt"});
  EXPECT_EQ(ReadRaw(Assets() / "a.txt"), "shipped");
}

}  // namespace
