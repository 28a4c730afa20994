#include "Platform/Engine/PlayerPrefs.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <mutex>
#include <optional>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

#include "Platform/Engine/Debug.h"

namespace Engine {

namespace {

// The value kinds, as stored in the "type" column.
enum class Kind : int { String = 0, Int = 1, Float = 2 };
using Value = std::variant<std::string, std::int32_t, float>;

struct KeyHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
};
using ValueMap = std::unordered_map<std::string, Value, KeyHash, std::equal_to<>>;
// Key to its new value, or none when deleted.
using ChangeMap = std::unordered_map<std::string, std::optional<Value>, KeyHash, std::equal_to<>>;

// Console lines gathered under the lock and written after it is released, so that a
// console listener may use the store.
struct Report {
  std::vector<std::pair<LogType, std::string>> lines;
  void Error(std::string text) { lines.emplace_back(LogType::Error, std::move(text)); }
  void Warning(std::string text) { lines.emplace_back(LogType::Warning, std::move(text)); }
  void Info(std::string text) { lines.emplace_back(LogType::Log, std::move(text)); }
  ~Report() {
    for (auto& [type, text] : lines) {
      if (type == LogType::Error) Debug::LogError(text);
      else if (type == LogType::Warning) Debug::LogWarning(text);
      else Debug::Log(text);
    }
  }
};

struct DbError {
  int code = SQLITE_OK;  // primary result code
  std::string message;
  bool foreignSchema = false;  // a readable database that is not a settings file
};

class Statement {
 public:
  Statement() = default;
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  ~Statement() { Finalize(); }
  void Finalize() {
    sqlite3_finalize(stmt_);
    stmt_ = nullptr;
  }
  sqlite3_stmt** Out() { return &stmt_; }
  sqlite3_stmt* Get() const { return stmt_; }

 private:
  sqlite3_stmt* stmt_ = nullptr;
};

// One connection to the settings file.
class Database {
 public:
  Database() = default;
  Database(const Database&) = delete;
  Database& operator=(const Database&) = delete;
  ~Database() {
    upsert_.Finalize();
    erase_.Finalize();
    sqlite3_close_v2(db_);  // the last connection also checkpoints and removes the log
  }

  // Opens (or creates) the file and reads every entry; entries this store cannot read are
  // counted in `skipped`. Nothing is written before the file is known to be a settings
  // file, so a foreign or damaged file is moved aside exactly as it was found.
  std::optional<DbError> Open(const std::filesystem::path& file, ValueMap& out, std::size_t& skipped) {
    const int rc = sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                                   nullptr);
    if (rc != SQLITE_OK) return Failure(rc);
    sqlite3_busy_timeout(db_, 1000);

    bool hasTable = false;
    {
      Statement schema;
      if (auto e = Prepare("SELECT count(*), count(*) FILTER (WHERE type = 'table' AND name = 'prefs') FROM sqlite_master",
                           schema)) {
        return e;
      }
      const int step = sqlite3_step(schema.Get());
      if (step != SQLITE_ROW) return Failure(step);
      const auto objects = sqlite3_column_int64(schema.Get(), 0);
      hasTable = sqlite3_column_int64(schema.Get(), 1) == 1;
      if (objects > 0 && !hasTable) return DbError{SQLITE_ERROR, "the file holds another database", true};
    }
    if (hasTable) {
      if (auto e = Load(out, skipped)) return e;
    }

    if (auto e = Exec("PRAGMA journal_mode=WAL")) return e;
    // A commit reaches the log before Save returns, so a killed process keeps it; the log
    // is synced to the disk at checkpoints only (see docs/engine.md on power loss).
    if (auto e = Exec("PRAGMA synchronous=NORMAL")) return e;
    if (!hasTable) {
      if (auto e = Exec("CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) WITHOUT ROWID")) {
        return e;
      }
    }
    if (auto e = Prepare("INSERT OR REPLACE INTO prefs(key, type, value) VALUES(?1, ?2, ?3)", upsert_)) return e;
    if (auto e = Prepare("DELETE FROM prefs WHERE key = ?1", erase_)) return e;
    return std::nullopt;
  }

  bool ReadOnly() const { return sqlite3_db_readonly(db_, "main") == 1; }

  // One transaction: everything is removed first when `clearAll`, then `changes` apply.
  std::optional<DbError> Commit(bool clearAll, const ChangeMap& changes) {
    if (auto e = Exec("BEGIN IMMEDIATE")) return e;
    auto e = Apply(clearAll, changes);
    if (!e) e = Exec("COMMIT");
    if (e && !sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    return e;
  }

 private:
  // Reads every entry; entries this store cannot read are counted in `skipped`.
  std::optional<DbError> Load(ValueMap& out, std::size_t& skipped) {
    Statement select;
    if (auto e = Prepare("SELECT key, type, value FROM prefs", select)) {
      // A "prefs" table without these columns: some other program's database.
      if (e->code == SQLITE_ERROR) e->foreignSchema = true;
      return e;
    }
    for (;;) {
      const int rc = sqlite3_step(select.Get());
      if (rc == SQLITE_DONE) return std::nullopt;
      if (rc != SQLITE_ROW) return Failure(rc);
      sqlite3_stmt* s = select.Get();
      std::string key = ColumnBytes(s, 0);
      if (auto value = ReadValue(s)) out.insert_or_assign(std::move(key), std::move(*value));
      else ++skipped;
    }
  }

  std::optional<DbError> Apply(bool clearAll, const ChangeMap& changes) {
    if (clearAll) {
      if (auto e = Exec("DELETE FROM prefs")) return e;
    }
    for (const auto& [key, value] : changes) {
      sqlite3_stmt* s = value ? upsert_.Get() : erase_.Get();
      sqlite3_reset(s);
      sqlite3_clear_bindings(s);
      sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
      if (value) BindValue(s, *value);
      const int rc = sqlite3_step(s);
      sqlite3_reset(s);
      if (rc != SQLITE_DONE) return Failure(rc);
    }
    return std::nullopt;
  }

  static void BindValue(sqlite3_stmt* s, const Value& value) {
    if (const auto* text = std::get_if<std::string>(&value)) {
      sqlite3_bind_int(s, 2, static_cast<int>(Kind::String));
      sqlite3_bind_text(s, 3, text->data(), static_cast<int>(text->size()), SQLITE_STATIC);
    } else if (const auto* i = std::get_if<std::int32_t>(&value)) {
      sqlite3_bind_int(s, 2, static_cast<int>(Kind::Int));
      sqlite3_bind_int(s, 3, *i);
    } else {
      const float f = std::get<float>(value);
      sqlite3_bind_int(s, 2, static_cast<int>(Kind::Float));
      // SQLite has no NaN: a NaN float is stored as NULL.
      if (std::isnan(f)) sqlite3_bind_null(s, 3);
      else sqlite3_bind_double(s, 3, static_cast<double>(f));
    }
  }

  static std::string ColumnBytes(sqlite3_stmt* s, int column) {
    const auto* data = static_cast<const char*>(sqlite3_column_blob(s, column));
    const auto size = static_cast<std::size_t>(sqlite3_column_bytes(s, column));
    return data ? std::string(data, size) : std::string();
  }

  static std::optional<Value> ReadValue(sqlite3_stmt* s) {
    if (sqlite3_column_type(s, 1) != SQLITE_INTEGER) return std::nullopt;
    const sqlite3_int64 kind = sqlite3_column_int64(s, 1);
    const int storage = sqlite3_column_type(s, 2);
    switch (kind) {
      case static_cast<int>(Kind::String):
        if (storage != SQLITE_TEXT && storage != SQLITE_BLOB) return std::nullopt;
        return Value(ColumnBytes(s, 2));
      case static_cast<int>(Kind::Int): {
        if (storage != SQLITE_INTEGER) return std::nullopt;
        const sqlite3_int64 v = sqlite3_column_int64(s, 2);
        if (v < std::numeric_limits<std::int32_t>::min() || v > std::numeric_limits<std::int32_t>::max()) {
          return std::nullopt;
        }
        return Value(static_cast<std::int32_t>(v));
      }
      case static_cast<int>(Kind::Float):
        if (storage == SQLITE_NULL) return Value(std::numeric_limits<float>::quiet_NaN());
        if (storage != SQLITE_FLOAT && storage != SQLITE_INTEGER) return std::nullopt;
        return Value(static_cast<float>(sqlite3_column_double(s, 2)));
      default:
        return std::nullopt;
    }
  }

  std::optional<DbError> Exec(const char* sql) {
    const int rc = sqlite3_exec(db_, sql, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return Failure(rc);
    return std::nullopt;
  }

  std::optional<DbError> Prepare(const char* sql, Statement& out) {
    const int rc = sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, out.Out(), nullptr);
    if (rc != SQLITE_OK) return Failure(rc);
    return std::nullopt;
  }

  DbError Failure(int rc) const {
    const char* message = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
    return DbError{rc & 0xff, message ? message : sqlite3_errstr(rc)};
  }

  sqlite3* db_ = nullptr;
  Statement upsert_;
  Statement erase_;
};

// Failures that say the file itself is bad: not a database, damaged, or a database that
// is not a settings file. Everything else (busy or locked by another process, disk full,
// I/O errors, no free file descriptors, permission denied, out of memory, read-only) is
// a passing condition: the file is left exactly as it is.
bool FileIsBad(const DbError& e) {
  if (e.foreignSchema) return true;
  return e.code == SQLITE_NOTADB || e.code == SQLITE_CORRUPT;
}

// The companions SQLite may keep beside the file.
constexpr std::string_view Companions[] = {"-wal", "-shm", "-journal"};

std::filesystem::path WithSuffix(const std::filesystem::path& file, std::string_view suffix) {
  std::filesystem::path out = file;
  out += suffix;
  return out;
}

// Renames the file (and its companions) to a free "<file>.corrupt[.N]" name.
std::optional<std::filesystem::path> MoveAside(const std::filesystem::path& file, std::string& error) {
  std::error_code ec;
  std::filesystem::path target;
  for (int n = 0;; ++n) {
    target = WithSuffix(file, n == 0 ? std::string(".corrupt") : ".corrupt." + std::to_string(n));
    bool taken = std::filesystem::exists(target, ec);
    for (auto suffix : Companions) taken = taken || std::filesystem::exists(WithSuffix(target, suffix), ec);
    if (!taken) break;
  }
  std::filesystem::rename(file, target, ec);
  if (ec) {
    error = ec.message();
    return std::nullopt;
  }
  for (auto suffix : Companions) {
    const auto companion = WithSuffix(file, suffix);
    if (!std::filesystem::exists(companion, ec)) continue;
    // A log left beside a new file would be replayed into it: failing to move it is fatal.
    std::filesystem::rename(companion, WithSuffix(target, suffix), ec);
    if (ec) {
      error = "could not move '" + companion.string() + "': " + ec.message();
      return std::nullopt;
    }
  }
  return target;
}

struct PrefsState {
  std::mutex mutex;
  ValueMap values;
  ChangeMap changes;      // since the last Save
  bool clearAll = false;  // DeleteAll since the last Save
  std::unique_ptr<Database> db;
  std::filesystem::path file;
  // The directory given to Open while its file could not be used for a passing reason:
  // every Save tries it again. Empty when the store is memory-only by choice or refused.
  std::filesystem::path retryDirectory;
  bool failureReported = false;  // quiet until a Save succeeds again
  bool heldElsewhere = false;    // Open was refused: another process holds the folder
  int lockFd = -1;               // the folder's lock, held while the store uses it
};

PrefsState& State() {
  static PrefsState state;
  return state;
}

void ReleaseFolderLock(PrefsState& s) {
  if (s.lockFd >= 0) ::close(s.lockFd);  // closing drops the lock
  s.lockFd = -1;
}

void ResetLocked(PrefsState& s) {
  s.db.reset();
  ReleaseFolderLock(s);
  s.file.clear();
  s.values.clear();
  s.changes.clear();
  s.clearAll = false;
  s.retryDirectory.clear();
  s.failureReported = false;
  s.heldElsewhere = false;
}

enum class Attach { Opened, Passing, Refused };

constexpr std::string_view KeptInMemory =
    "; the settings are kept in memory, the file is left as it is and every save tries again";

// Opens `file` into the state; a bad file is moved aside once and a new one started.
Attach OpenLocked(PrefsState& s, const std::filesystem::path& file, Report& report) {
  for (int attempt = 0; attempt < 2; ++attempt) {
    auto db = std::make_unique<Database>();
    ValueMap values;
    std::size_t skipped = 0;
    auto e = db->Open(file, values, skipped);
    if (!e) {
      if (skipped > 0) {
        report.Warning("PlayerPrefs: " + std::to_string(skipped) + " entries of the settings file '" + file.string() +
                       "' have an unknown form and were skipped");
      }
      if (db->ReadOnly()) {
        report.Error("PlayerPrefs: the settings file '" + file.string() +
                     "' is read-only; changes to the settings cannot be saved until it is writable");
      }
      s.db = std::move(db);
      s.file = file;
      s.values = std::move(values);
      return Attach::Opened;
    }
    db.reset();
    if (attempt > 0 || !FileIsBad(*e)) {
      report.Error("PlayerPrefs: could not open the settings file '" + file.string() + "': " + e->message +
                   std::string(KeptInMemory));
      return Attach::Passing;
    }
    std::string moveError;
    const auto moved = MoveAside(file, moveError);
    if (!moved) {
      report.Error("PlayerPrefs: the settings file '" + file.string() + "' is corrupt or unreadable (" + e->message +
                   ") and could not be moved aside (" + moveError + ")" + std::string(KeptInMemory));
      return Attach::Passing;
    }
    report.Error("PlayerPrefs: the settings file '" + file.string() + "' is corrupt or unreadable (" + e->message +
                 "); it was moved to '" + moved->string() + "' and the settings start empty");
  }
  return Attach::Passing;
}

// Takes the folder for this process (an advisory lock on the directory, so that a second
// player on the same folder never mixes its keys into this one's), then opens its file.
Attach AttachLocked(PrefsState& s, const std::filesystem::path& directory, Report& report) {
  std::error_code ec;
  std::filesystem::create_directories(directory, ec);
  if (ec) {
    report.Error("PlayerPrefs: could not use the settings directory '" + directory.string() + "': " + ec.message() +
                 std::string(KeptInMemory));
    return Attach::Passing;
  }
  if (s.lockFd < 0) {
    const int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
      report.Error("PlayerPrefs: could not use the settings directory '" + directory.string() + "': " +
                   std::strerror(errno) + std::string(KeptInMemory));
      return Attach::Passing;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
      const int error = errno;
      ::close(fd);
      if (error == EWOULDBLOCK) {
        report.Error("PlayerPrefs: the settings directory '" + directory.string() +
                     "' is in use by another running player; this one keeps its settings in memory only and saves "
                     "nothing");
        return Attach::Refused;
      }
      report.Error("PlayerPrefs: could not lock the settings directory '" + directory.string() + "': " +
                   std::strerror(error) + std::string(KeptInMemory));
      return Attach::Passing;
    }
    s.lockFd = fd;
  }
  return OpenLocked(s, directory / PlayerPrefs::FileName, report);
}

// A Save of a store whose file could not be opened: tries the file again and, once it
// opens, lays the changes made meanwhile over what the file holds.
bool ReattachLocked(PrefsState& s, Report& report) {
  Report attempt;
  ValueMap held = std::move(s.values);
  const Attach result = AttachLocked(s, s.retryDirectory, attempt);
  if (result != Attach::Opened) {
    s.values = std::move(held);
    if (s.failureReported) attempt.lines.clear();
    else s.failureReported = true;
    if (result == Attach::Refused) {
      s.retryDirectory.clear();
      s.heldElsewhere = true;
    }
    return false;
  }
  for (auto& line : attempt.lines) report.lines.push_back(std::move(line));
  attempt.lines.clear();
  if (s.clearAll) {
    s.values = std::move(held);
  } else {
    for (const auto& [key, value] : s.changes) {
      if (value) s.values.insert_or_assign(key, *value);
      else if (auto it = s.values.find(key); it != s.values.end()) s.values.erase(it);
    }
  }
  s.retryDirectory.clear();
  return true;
}

template <typename T>
T Get(std::string_view key, T defaultValue) {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  auto it = s.values.find(key);
  if (it == s.values.end()) return defaultValue;
  if (const T* v = std::get_if<T>(&it->second)) return *v;
  return defaultValue;
}

void Set(std::string_view key, Value value) {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  s.changes.insert_or_assign(std::string(key), value);
  s.values.insert_or_assign(std::string(key), std::move(value));
}

// A Save that worked: after reported failures, one line says the settings are saved again.
bool SavedLocked(PrefsState& s, Report& report) {
  if (s.failureReported) {
    report.Info("PlayerPrefs: the settings are saved again to '" + s.file.string() + "'");
    s.failureReported = false;
  }
  return true;
}

}  // namespace

bool PlayerPrefs::Open(const std::filesystem::path& directory) {
  Report report;
  auto& s = State();
  std::lock_guard lock(s.mutex);
  ResetLocked(s);
  if (directory.empty()) {
    report.Error("PlayerPrefs: no settings directory was given; settings are kept in memory only and will not be saved");
    return false;
  }
  switch (AttachLocked(s, directory, report)) {
    case Attach::Opened:
      return true;
    case Attach::Passing:
      s.retryDirectory = directory;
      s.failureReported = true;
      return false;
    case Attach::Refused:
      s.heldElsewhere = true;
      return false;
  }
  return false;
}

void PlayerPrefs::Close() {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  ResetLocked(s);
}

bool PlayerPrefs::HeldByAnotherProcess() {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  return s.heldElsewhere;
}

bool PlayerPrefs::IsOpen() {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  return s.db != nullptr;
}

std::filesystem::path PlayerPrefs::GetFilePath() {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  return s.file;
}

std::string PlayerPrefs::GetString(std::string_view key, std::string_view defaultValue) {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  auto it = s.values.find(key);
  if (it != s.values.end()) {
    if (const auto* v = std::get_if<std::string>(&it->second)) return *v;
  }
  return std::string(defaultValue);
}

void PlayerPrefs::SetString(std::string_view key, std::string_view value) { Set(key, Value(std::string(value))); }
std::int32_t PlayerPrefs::GetInt(std::string_view key, std::int32_t defaultValue) { return Get(key, defaultValue); }
void PlayerPrefs::SetInt(std::string_view key, std::int32_t value) { Set(key, Value(value)); }
float PlayerPrefs::GetFloat(std::string_view key, float defaultValue) { return Get(key, defaultValue); }
void PlayerPrefs::SetFloat(std::string_view key, float value) { Set(key, Value(value)); }

bool PlayerPrefs::HasKey(std::string_view key) {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  return s.values.find(key) != s.values.end();
}

void PlayerPrefs::DeleteKey(std::string_view key) {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  if (auto it = s.values.find(key); it != s.values.end()) s.values.erase(it);
  s.changes.insert_or_assign(std::string(key), std::nullopt);
}

void PlayerPrefs::DeleteAll() {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  s.values.clear();
  s.changes.clear();
  s.clearAll = true;
}

bool PlayerPrefs::Save() {
  Report report;
  auto& s = State();
  std::lock_guard lock(s.mutex);
  if (!s.db) {
    if (s.retryDirectory.empty() || !ReattachLocked(s, report)) return false;
  }
  if (!s.clearAll && s.changes.empty()) return SavedLocked(s, report);

  auto e = s.db->Commit(s.clearAll, s.changes);
  if (e && FileIsBad(*e)) {
    // The file went bad under us: keep it aside and write everything held to a new one.
    const auto file = s.file;
    s.db.reset();
    std::string moveError;
    const auto moved = MoveAside(file, moveError);
    if (!moved) {
      report.Error("PlayerPrefs: could not save the settings to '" + file.string() + "': " + e->message +
                   "; the file could not be moved aside (" + moveError + ")" + std::string(KeptInMemory));
      s.file.clear();
      s.retryDirectory = file.parent_path();
      s.failureReported = true;
      return false;
    }
    report.Error("PlayerPrefs: the settings file '" + file.string() + "' is corrupt (" + e->message +
                 "); it was moved to '" + moved->string() + "' and the settings are written to a new file");
    // From now on the pending change is the whole store, until a Save writes it.
    s.clearAll = true;
    s.changes.clear();
    for (const auto& [key, value] : s.values) s.changes.emplace(key, value);
    auto db = std::make_unique<Database>();
    ValueMap ignored;
    std::size_t skipped = 0;
    e = db->Open(file, ignored, skipped);
    if (!e) {
      s.db = std::move(db);
      e = s.db->Commit(s.clearAll, s.changes);
    }
  }
  if (e) {
    if (!s.db) {
      report.Error("PlayerPrefs: could not start a new settings file '" + s.file.string() + "': " + e->message +
                   std::string(KeptInMemory));
      s.retryDirectory = s.file.parent_path();
      s.file.clear();
      s.failureReported = true;
      return false;
    }
    // A passing condition (disk full, I/O error, a lock held elsewhere...): the changes
    // stay pending; the first failure is reported, the retries are quiet until one works.
    if (!s.failureReported) {
      report.Error("PlayerPrefs: could not save the settings to '" + s.file.string() + "': " + e->message +
                   "; the changes are kept in memory and every save tries again");
      s.failureReported = true;
    }
    return false;
  }
  s.changes.clear();
  s.clearAll = false;
  return SavedLocked(s, report);
}

}  // namespace Engine
