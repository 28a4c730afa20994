// The settings store under passing conditions (full disk, I/O errors, no free file
// descriptors, a lock held elsewhere) and against a second process on the same folder.
// The faults come from a SQLite file system that wraps the real one and fails on demand.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>

#include "Platform/Engine/PlayerPrefs.h"
#include "tests/Support/LogCapture.h"
#include "tests/Support/TempDirectory.h"

namespace {

using Engine::PlayerPrefs;
namespace fs = std::filesystem;

// What the wrapping file system fails, and with which result code (0: nothing).
struct Faults {
  int open = 0;
  int read = 0;
  int write = 0;
};
// Global because SQLite calls the functions below as plain function pointers. They look at it on
// each call, so a test can switch a fault on or off while files are open.
Faults faults;

struct FaultFile {
  // Must stay the first member: SQLite only knows a sqlite3_file pointer, and the functions below
  // cast that pointer back to the whole struct.
  sqlite3_file base;   // pMethods = the forwarding methods
  sqlite3_file* real;  // the real file, allocated right after this struct
};

// Set by the FaultVfs constructor, which must run before a file is opened through Open.
sqlite3_vfs* realVfs = nullptr;
// Each wrapped file keeps a pointer to this table, so it has to outlive them.
sqlite3_io_methods methods{};

sqlite3_file* Real(sqlite3_file* f) { return reinterpret_cast<FaultFile*>(f)->real; }

// Only the real file is closed. The memory of both structs is one block that SQLite allocates and
// frees.
int Close(sqlite3_file* f) { return Real(f)->pMethods->xClose(Real(f)); }
int Read(sqlite3_file* f, void* data, int amount, sqlite3_int64 offset) {
  if (faults.read) return faults.read;
  return Real(f)->pMethods->xRead(Real(f), data, amount, offset);
}
int Write(sqlite3_file* f, const void* data, int amount, sqlite3_int64 offset) {
  // The fault returns before the real write, so none of the bytes reach the disk.
  if (faults.write) return faults.write;
  return Real(f)->pMethods->xWrite(Real(f), data, amount, offset);
}
int Truncate(sqlite3_file* f, sqlite3_int64 size) { return Real(f)->pMethods->xTruncate(Real(f), size); }
int Sync(sqlite3_file* f, int flags) { return Real(f)->pMethods->xSync(Real(f), flags); }
int FileSize(sqlite3_file* f, sqlite3_int64* size) { return Real(f)->pMethods->xFileSize(Real(f), size); }
int Lock(sqlite3_file* f, int level) { return Real(f)->pMethods->xLock(Real(f), level); }
int Unlock(sqlite3_file* f, int level) { return Real(f)->pMethods->xUnlock(Real(f), level); }
int CheckReservedLock(sqlite3_file* f, int* out) { return Real(f)->pMethods->xCheckReservedLock(Real(f), out); }
int FileControl(sqlite3_file* f, int op, void* arg) { return Real(f)->pMethods->xFileControl(Real(f), op, arg); }
int SectorSize(sqlite3_file* f) { return Real(f)->pMethods->xSectorSize(Real(f)); }
int DeviceCharacteristics(sqlite3_file* f) { return Real(f)->pMethods->xDeviceCharacteristics(Real(f)); }
int ShmMap(sqlite3_file* f, int page, int size, int extend, void volatile** out) {
  return Real(f)->pMethods->xShmMap(Real(f), page, size, extend, out);
}
int ShmLock(sqlite3_file* f, int offset, int n, int flags) { return Real(f)->pMethods->xShmLock(Real(f), offset, n, flags); }
void ShmBarrier(sqlite3_file* f) { Real(f)->pMethods->xShmBarrier(Real(f)); }
int ShmUnmap(sqlite3_file* f, int deleteFlag) { return Real(f)->pMethods->xShmUnmap(Real(f), deleteFlag); }

// Sets up the wrapper and opens the real file in the space behind it. A non-zero open fault
// returns before the real file system is asked, so nothing is created or opened.
int Open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
  auto* wrapper = reinterpret_cast<FaultFile*>(file);
  // SQLite calls xClose after a failed open only if pMethods is set. Clearing it first keeps Close
  // from following a real pointer that was not yet filled in.
  wrapper->base.pMethods = nullptr;
  if (faults.open) return faults.open;
  // This space exists because the constructor of FaultVfs adds the real file's size to szOsFile.
  wrapper->real = reinterpret_cast<sqlite3_file*>(wrapper + 1);
  const int rc = realVfs->xOpen(realVfs, name, wrapper->real, flags, outFlags);
  // The test is on pMethods and not on rc: a real open may fail and still need closing, and then
  // the wrapper must pass that close on.
  if (wrapper->real->pMethods) wrapper->base.pMethods = &methods;
  return rc;
}

// Installs the wrapping file system as SQLite's default for the test's lifetime.
class FaultVfs {
 public:
  FaultVfs() {
    realVfs = sqlite3_vfs_find(nullptr);
    // Version 2 of the method table ends with the shared-memory calls used by write-ahead logging.
    // The last two entries, for memory-mapped reads, belong to version 3, so they may be null and
    // reads keep going through Read.
    methods = sqlite3_io_methods{2,     &Close,    &Read,       &Write,     &Truncate,    &Sync,
                                 &FileSize, &Lock, &Unlock,     &CheckReservedLock, &FileControl, &SectorSize,
                                 &DeviceCharacteristics, &ShmMap, &ShmLock, &ShmBarrier, &ShmUnmap, nullptr, nullptr};
    // Starts from a copy so that deleting, path handling, time and the like remain those of the
    // real file system; only the fields below differ.
    vfs_ = *realVfs;
    vfs_.iVersion = 2;
    // SQLite allocates this many bytes for each open file: the wrapper first, then the real file.
    // With a 16-byte wrapper and a 120-byte real file it would be 136.
    vfs_.szOsFile = static_cast<int>(sizeof(FaultFile)) + realVfs->szOsFile;
    vfs_.zName = "velmarin-faults";
    vfs_.xOpen = &Open;
    // The copied link belongs to SQLite's own list, which sets it on registration.
    vfs_.pNext = nullptr;
    // The 1 makes it the default, so connections opened without naming a file system go through
    // the wrapper.
    sqlite3_vfs_register(&vfs_, 1);
  }
  ~FaultVfs() {
    // Clears the faults first, so a test that stopped early does not pass them on to the next one.
    faults = {};
    sqlite3_vfs_unregister(&vfs_);
    // Registering the real one again with 1 makes it the default once more.
    sqlite3_vfs_register(realVfs, 1);
  }

 private:
  sqlite3_vfs vfs_{};
};

std::string ReadAll(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class PlayerPrefsFaultTest : public testing::Test {
 protected:
  // Leaves the store open with money 120 and level 3 already saved; the tests below count on these
  // values.
  void SetUp() override {
    ASSERT_TRUE(PlayerPrefs::Open(Dir()));
    PlayerPrefs::SetInt("money", 120);
    PlayerPrefs::SetInt("CurrentLevelIndex", 3);
    ASSERT_TRUE(PlayerPrefs::Save());
  }
  void TearDown() override { PlayerPrefs::Close(); }

  fs::path Dir() const { return temp_.Path() / "files"; }
  fs::path File() const { return Dir() / PlayerPrefs::FileName; }
  // Looks for a file name containing ".corrupt", the sign that the store took a passing fault for
  // damage and set its file aside.
  bool SomethingMovedAside() const {
    for (const auto& entry : fs::directory_iterator(Dir())) {
      if (entry.path().filename().string().find(".corrupt") != std::string::npos) return true;
    }
    return false;
  }

  Velmarin::Testing::TempDirectory temp_;
  // Built before SetUp opens the store and destroyed after TearDown closes it, so the wrapper is
  // registered for as long as the store may use it. Moving it into a test body would break that
  // order.
  FaultVfs vfs_;
};

struct FaultCase {
  const char* name;
  Faults faults;
};

// The three codes are in the order open, read, write. Two cases fail before a file is open, the
// third opens it and fails on the first read.
const FaultCase OpenFaults[] = {
    {"NoFreeFileDescriptors", {SQLITE_CANTOPEN, 0, 0}},
    {"PermissionDenied", {SQLITE_PERM, 0, 0}},
    {"ReadError", {0, SQLITE_IOERR_READ, 0}},
};

const FaultCase SaveFaults[] = {
    {"DiskFull", {0, 0, SQLITE_FULL}},
    {"WriteError", {0, 0, SQLITE_IOERR_WRITE}},
};

std::string CaseName(const testing::TestParamInfo<FaultCase>& info) { return info.param.name; }

class PlayerPrefsOpenFault : public PlayerPrefsFaultTest, public testing::WithParamInterface<FaultCase> {};

TEST_P(PlayerPrefsOpenFault, TheFileIsLeftAsItIsAndALaterSaveWritesOverWhatItHolds) {
  // The fixture has the store open, so it is closed first to make the next Open meet the fault.
  PlayerPrefs::Close();
  // Read through a plain stream and not through SQLite, so the comparison further down works while
  // the fault is still active.
  const std::string before = ReadAll(File());
  faults = GetParam().faults;
  Velmarin::Testing::LogCapture log;
  EXPECT_FALSE(PlayerPrefs::Open(Dir()));
  EXPECT_FALSE(PlayerPrefs::IsOpen());
  EXPECT_FALSE(PlayerPrefs::HeldByAnotherProcess());
  ASSERT_EQ(log.Messages(Engine::LogType::Error).size(), 1u);
  EXPECT_NE(log.Messages(Engine::LogType::Error)[0].find("the file is left as it is"), std::string::npos)
      << log.Messages(Engine::LogType::Error)[0];

  PlayerPrefs::SetInt("money", 130);  // the game goes on in memory
  EXPECT_FALSE(PlayerPrefs::Save());
  EXPECT_FALSE(PlayerPrefs::Save());
  EXPECT_EQ(log.Messages(Engine::LogType::Error).size(), 1u) << "the retries are quiet";
  EXPECT_FALSE(SomethingMovedAside());
  EXPECT_TRUE(ReadAll(File()) == before) << "the settings file was changed";

  faults = {};
  // With the fault gone, Save itself opens the store again. The pending 130 wins over the 120 in
  // the file, while level 3, not set since the close, comes from the file.
  EXPECT_TRUE(PlayerPrefs::Save());
  EXPECT_TRUE(PlayerPrefs::IsOpen());
  EXPECT_EQ(PlayerPrefs::GetInt("CurrentLevelIndex"), 3) << "the file's values join the store once it opens";
  ASSERT_TRUE(PlayerPrefs::Open(Dir()));
  EXPECT_EQ(PlayerPrefs::GetInt("money"), 130);
  EXPECT_EQ(PlayerPrefs::GetInt("CurrentLevelIndex"), 3);
  EXPECT_FALSE(SomethingMovedAside());
}

INSTANTIATE_TEST_SUITE_P(Faults, PlayerPrefsOpenFault, testing::ValuesIn(OpenFaults), CaseName);

class PlayerPrefsSaveFault : public PlayerPrefsFaultTest, public testing::WithParamInterface<FaultCase> {};

TEST_P(PlayerPrefsSaveFault, TheChangesStayPendingAndEveryLaterSaveRetriesReportingOnce) {
  PlayerPrefs::SetInt("money", 150);
  PlayerPrefs::SetInt("CurrentLevelIndex", 4);
  // Set only after the store is open and the values are changed, so the fault hits the save and
  // nothing earlier.
  faults = GetParam().faults;
  Velmarin::Testing::LogCapture log;
  EXPECT_FALSE(PlayerPrefs::Save());
  EXPECT_FALSE(PlayerPrefs::Save());
  EXPECT_FALSE(PlayerPrefs::Save());
  ASSERT_EQ(log.Messages(Engine::LogType::Error).size(), 1u);
  EXPECT_NE(log.Messages(Engine::LogType::Error)[0].find("every save tries again"), std::string::npos)
      << log.Messages(Engine::LogType::Error)[0];
  EXPECT_EQ(PlayerPrefs::GetInt("money"), 150) << "the values stay in memory";
  EXPECT_TRUE(PlayerPrefs::IsOpen());
  EXPECT_FALSE(SomethingMovedAside());

  faults = {};
  // No value is set again before this call, so it succeeds only if the failed saves kept both
  // changes pending.
  EXPECT_TRUE(PlayerPrefs::Save());
  EXPECT_EQ(log.Messages(Engine::LogType::Error).size(), 1u);
  EXPECT_EQ(log.Messages(Engine::LogType::Log).size(), 1u) << "the recovery is one line";
  ASSERT_TRUE(PlayerPrefs::Open(Dir()));
  EXPECT_EQ(PlayerPrefs::GetInt("money"), 150);
  EXPECT_EQ(PlayerPrefs::GetInt("CurrentLevelIndex"), 4);
  EXPECT_FALSE(SomethingMovedAside());
}

INSTANTIATE_TEST_SUITE_P(Faults, PlayerPrefsSaveFault, testing::ValuesIn(SaveFaults), CaseName);

// Another program holding the file's write lock (a settings editor, a backup tool).
TEST_F(PlayerPrefsFaultTest, AWriteLockHeldElsewhereDelaysTheSaveWithoutTouchingTheFile) {
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(File().c_str(), &other), SQLITE_OK);
  // EXCLUSIVE takes the lock at once; a plain BEGIN would wait for the first access and leave the
  // store free to save.
  ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
  PlayerPrefs::SetInt("money", 200);
  Velmarin::Testing::LogCapture log;
  EXPECT_FALSE(PlayerPrefs::Save());
  EXPECT_EQ(log.Messages(Engine::LogType::Error).size(), 1u);
  EXPECT_FALSE(SomethingMovedAside());
  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  // The second connection is rolled back and closed before the retry, otherwise the save would
  // meet the same lock again.
  sqlite3_close(other);
  EXPECT_TRUE(PlayerPrefs::Save());
  ASSERT_TRUE(PlayerPrefs::Open(Dir()));
  EXPECT_EQ(PlayerPrefs::GetInt("money"), 200);
}

// A second player on the same folder: the folder's lock is held through another open file
// description, exactly as another process holds it.
TEST_F(PlayerPrefsFaultTest, ASecondPlayerOnTheSameFolderIsRefusedTheStore) {
  // The store holds this same lock while open, so it must let go before the test can take it.
  PlayerPrefs::Close();
  const int other = ::open(Dir().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  ASSERT_GE(other, 0);
  // A flock belongs to the open file description, not to the process, so this descriptor conflicts
  // with the one the store opens even though both live in the test process.
  ASSERT_EQ(::flock(other, LOCK_EX | LOCK_NB), 0);
  const std::string before = ReadAll(File());

  Velmarin::Testing::LogCapture log;
  EXPECT_FALSE(PlayerPrefs::Open(Dir()));
  EXPECT_TRUE(PlayerPrefs::HeldByAnotherProcess());
  ASSERT_EQ(log.Messages(Engine::LogType::Error).size(), 1u);
  EXPECT_NE(log.Messages(Engine::LogType::Error)[0].find("in use by another running player"), std::string::npos)
      << log.Messages(Engine::LogType::Error)[0];
  PlayerPrefs::SetInt("money", 1);
  EXPECT_FALSE(PlayerPrefs::Save());
  EXPECT_TRUE(ReadAll(File()) == before) << "the refused player wrote into the other one's file";

  ::close(other);
  ASSERT_TRUE(PlayerPrefs::Open(Dir()));
  EXPECT_FALSE(PlayerPrefs::HeldByAnotherProcess());
  // The 1 set while refused does not survive the new Open; the value is the 120 saved by SetUp.
  EXPECT_EQ(PlayerPrefs::GetInt("money"), 120);
}

TEST_F(PlayerPrefsFaultTest, TheStoreHoldsItsFolderUntilItCloses) {
  const int other = ::open(Dir().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  ASSERT_GE(other, 0);
  // LOCK_NB makes the call fail at once. Without it the test would wait forever on a lock held by
  // its own process.
  EXPECT_NE(::flock(other, LOCK_EX | LOCK_NB), 0) << "the open store does not hold its folder";
  PlayerPrefs::Close();
  EXPECT_EQ(::flock(other, LOCK_EX | LOCK_NB), 0);
  ::close(other);
}

// A player killed (SIGKILL) at some moment of a run of level ends: the store it leaves holds
// one whole level end, never the coins of one with the level of another. The child reports
// each finished Save through a pipe; the kill lands after a chosen number of them, anywhere
// in the next one.
TEST(PlayerPrefsKill, AProcessKilledDuringItsSavesLeavesCoinsAndLevelThatAgree) {
  Velmarin::Testing::TempDirectory temp;
  const fs::path dir = temp.Path() / "files";
  std::mt19937 random(12345);
  std::int32_t reported = 0;  // level ends the children reported as saved, all rounds
  for (int round = 0; round < 5; ++round) {
    SCOPED_TRACE(round);
    // The fixed seed repeats the same counts from run to run; the moment of the kill inside the
    // next save still varies.
    const int savesBeforeKill = std::uniform_int_distribution<int>(1, 40)(random);
    int pipeEnds[2];
    ASSERT_EQ(::pipe(pipeEnds), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::close(pipeEnds[0]);
      // The child leaves through _Exit, which skips destructors and exit handlers. A normal exit
      // would run the test program's cleanup a second time in the child. The codes 2, 3 and 4 tell
      // a failed open, save or pipe write apart.
      if (!PlayerPrefs::Open(dir)) std::_Exit(2);
      std::int32_t level = PlayerPrefs::GetInt("CurrentLevelIndex");
      for (;;) {
        ++level;
        // Money is always ten times the level, for example 70 at level 7, so a store mixing two
        // saves shows up as a broken ratio.
        PlayerPrefs::SetInt("money", level * 10);
        PlayerPrefs::SetInt("CurrentLevelIndex", level);
        if (!PlayerPrefs::Save()) std::_Exit(3);
        if (::write(pipeEnds[1], "s", 1) != 1) std::_Exit(4);
      }
    }
    ::close(pipeEnds[1]);
    // The parent has closed its own write end, so if the child dies early the read returns 0 and
    // the loop ends instead of waiting forever.
    char byte = 0;
    int saves = 0;
    while (saves < savesBeforeKill && ::read(pipeEnds[0], &byte, 1) == 1) ++saves;
    ::kill(child, SIGKILL);
    // Waiting for the child makes sure it is gone, and its folder lock with it, before the parent
    // opens the store.
    int status = 0;
    ::waitpid(child, &status, 0);
    ::close(pipeEnds[0]);
    ASSERT_EQ(saves, savesBeforeKill) << "the child stopped on its own, status " << status;
    reported += saves;

    ASSERT_TRUE(PlayerPrefs::Open(dir));
    const std::int32_t level = PlayerPrefs::GetInt("CurrentLevelIndex");
    EXPECT_EQ(PlayerPrefs::GetInt("money"), level * 10) << "coins and level disagree";
    // At least, not equal: a save may finish without its byte being counted. If round one reports
    // 12 and stores 13, and round two reports 5 more, the level must be 17 or higher.
    EXPECT_GE(level, reported) << "a reported Save was lost";
    // Closing here frees the folder lock for the next child and keeps the fork from copying an
    // open store.
    PlayerPrefs::Close();
  }
}

}  // namespace
