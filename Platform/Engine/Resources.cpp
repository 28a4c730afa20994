/*
 * Finds resources by path and hands them out as shared, immutable text assets. A load checks the
 * path, then looks in the registered assets, then in the cache, and only then reads files below
 * the root, trying each extension in turn. All calls share one state behind a reader-writer lock,
 * which is released while files are read. A generation counter tells a finished read whether the
 * root or cache was reset in the meantime.
 */
#include "Platform/Engine/Resources.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <map>
#include <shared_mutex>

#include "Platform/Engine/Debug.h"

namespace Engine {

namespace {

constexpr std::array<std::string_view, 6> SearchExtensions{".json", ".txt", ".bytes", "", ".png", ".jpg"};

// The mutex guards every other field: shared for lookups, exclusive for changes. The maps use
// std::less<> so that a string_view can be looked up without building a std::string.
struct ResourceState {
  std::shared_mutex mutex;
  std::optional<std::filesystem::path> root;  // none until set or first resolved
  std::uint64_t generation = 0;               // bumped whenever the root or the cache is reset
  std::map<std::string, std::shared_ptr<const TextAsset>, std::less<>> cache;
  std::map<std::string, std::shared_ptr<const TextAsset>, std::less<>> registered;
};

// A function-local static is built on first use, and C++ makes that safe when several threads
// arrive at once.
ResourceState& State() {
  static ResourceState state;
  return state;
}

// An empty environment variable counts as unset. For an executable /a/b/game the walk tries /a/b,
// /a and then /, each with Content/Resources appended.
std::filesystem::path DefaultRoot() {
  if (const char* env = std::getenv("VELMARIN_RESOURCES_DIR"); env && *env) return env;
  std::error_code ec;
  auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (!ec) {
    for (auto dir = exe.parent_path(); !dir.empty(); dir = dir.parent_path()) {
      auto candidate = dir / "Content" / "Resources";
      if (std::filesystem::is_directory(candidate, ec)) return candidate;
      // The parent of "/" is "/" itself, so dir never becomes empty and the walk would not end
      // without this.
      if (dir == dir.root_path()) break;
    }
  }
  return std::filesystem::current_path(ec) / "Content" / "Resources";
}

// Why a resource path is refused, or empty when it is a clean relative path.
std::string_view PathProblem(std::string_view path) {
  if (path.empty()) return "the path is empty";
  if (path.front() == '/') return "the path is absolute";
  if (path.find('\0') != std::string_view::npos) return "the path contains a NUL character";
  std::size_t start = 0;
  // Checks one component per round. "a//b" fails on its second round, where start and end are both
  // 2; "a/" fails the same way because the part after the last slash is empty.
  for (;;) {
    const std::size_t end = std::min(path.find('/', start), path.size());
    const std::string_view part = path.substr(start, end - start);
    if (part.empty()) return "the path has an empty component";
    if (part == "." || part == "..") return "the path leaves the resource root";
    if (end == path.size()) return {};
    start = end + 1;
  }
}

bool CheckPath(std::string_view path) {
  const std::string_view problem = PathProblem(path);
  if (problem.empty()) return true;
  Debug::LogError("Resources: invalid resource path '" + std::string(path) + "': " + std::string(problem));
  return false;
}

// The part after the last slash: "Core/config" gives "config", and a path without a slash is its
// own name.
std::string AssetName(std::string_view path) {
  const std::size_t slash = path.rfind('/');
  return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

enum class ReadResult { Read, Missing, Failed };

// Missing lets the caller try the next extension, while Failed ends the search; error is set only
// for Failed.
ReadResult ReadFile(const std::filesystem::path& file, std::vector<std::uint8_t>& out, std::string& error) {
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    // ENOTDIR means that a parent in the path is a plain file, so nothing can exist below it.
    if (errno == ENOENT || errno == ENOTDIR) return ReadResult::Missing;
    error = std::strerror(errno);
    return ReadResult::Failed;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    error = std::strerror(errno);
    ::close(fd);
    return ReadResult::Failed;
  }
  if (!S_ISREG(st.st_mode)) {
    // A directory of that name is not a resource.
    ::close(fd);
    return ReadResult::Missing;
  }
  // The reported size is only a first guess; the loop reads until end of file. For 10 bytes read
  // in one go, the buffer then grows to 4106, the next read returns 0, and the final resize cuts
  // it back to 10.
  out.resize(static_cast<std::size_t>(st.st_size));
  std::size_t got = 0;
  for (;;) {
    if (got == out.size()) out.resize(out.size() + 4096);  // the file grew, or probe for the end
    const ssize_t n = ::read(fd, out.data() + got, out.size() - got);
    if (n < 0) {
      // A signal interrupted the call before any data arrived, so the read is simply repeated.
      if (errno == EINTR) continue;
      error = std::strerror(errno);
      ::close(fd);
      return ReadResult::Failed;
    }
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  ::close(fd);
  out.resize(got);
  return ReadResult::Read;
}

// May write the root, so the caller must hold the mutex exclusively.
const std::filesystem::path& RootLocked(ResourceState& s) {
  if (!s.root) s.root = DefaultRoot();
  return *s.root;
}

}  // namespace

std::span<const std::string_view> Resources::Extensions() { return SearchExtensions; }

void Resources::SetRoot(std::filesystem::path root) {
  auto& s = State();
  std::unique_lock lock(s.mutex);
  s.root = std::move(root);
  // Cached assets came from the old root. Registered ones do not depend on it and stay.
  s.cache.clear();
  ++s.generation;
}

std::filesystem::path Resources::GetRoot() {
  auto& s = State();
  {
    std::shared_lock lock(s.mutex);
    if (s.root) return *s.root;
  }
  // Another thread may set the root between the two locks; RootLocked checks again and keeps that
  // value.
  std::unique_lock lock(s.mutex);
  return RootLocked(s);
}

std::shared_ptr<const TextAsset> Resources::Load(std::string_view path) {
  if (!CheckPath(path)) return nullptr;
  auto& s = State();
  std::filesystem::path root;
  std::uint64_t generation = 0;
  {
    std::shared_lock lock(s.mutex);
    if (auto it = s.registered.find(path); it != s.registered.end()) return it->second;
    if (auto it = s.cache.find(path); it != s.cache.end()) return it->second;
    if (s.root) {
      root = *s.root;
      // Taken under the same lock as the root, so the two belong together when compared after the
      // read.
      generation = s.generation;
    }
  }
  if (root.empty()) {
    std::unique_lock lock(s.mutex);
    root = RootLocked(s);
    generation = s.generation;
  }

  const std::filesystem::path base = root / std::filesystem::path(path);
  std::vector<std::uint8_t> bytes;
  for (const std::string_view ext : SearchExtensions) {
    std::filesystem::path file = base;
    file += ext;
    std::string error;
    switch (ReadFile(file, bytes, error)) {
      case ReadResult::Missing: continue;
      case ReadResult::Failed:
        Debug::LogError("Resources: could not read '" + file.string() + "': " + error);
        return nullptr;
      case ReadResult::Read: {
        auto asset = std::make_shared<const TextAsset>(AssetName(path), std::move(bytes));
        std::unique_lock lock(s.mutex);
        if (s.generation != generation) return asset;  // the root changed meanwhile: do not cache
        // Another thread may have loaded it first; keep one asset per path.
        return s.cache.try_emplace(std::string(path), std::move(asset)).first->second;
      }
    }
  }
  // Misses are not cached, so a file added later is found by the next load.
  return nullptr;
}

std::optional<std::string> Resources::LoadText(std::string_view path) {
  auto asset = Load(path);
  if (!asset) return std::nullopt;
  return std::string(asset->Text());
}

std::optional<std::vector<std::uint8_t>> Resources::LoadBytes(std::string_view path) {
  auto asset = Load(path);
  if (!asset) return std::nullopt;
  return asset->Bytes();
}

bool Resources::RegisterBytes(std::string_view path, std::vector<std::uint8_t> bytes) {
  if (!CheckPath(path)) return false;
  auto asset = std::make_shared<const TextAsset>(AssetName(path), std::move(bytes));
  auto& s = State();
  std::unique_lock lock(s.mutex);
  // Replaces an earlier registration of the same path; callers still holding the old asset keep it
  // alive.
  s.registered.insert_or_assign(std::string(path), std::move(asset));
  return true;
}

bool Resources::RegisterText(std::string_view path, std::string_view text) {
  return RegisterBytes(path, std::vector<std::uint8_t>(text.begin(), text.end()));
}

// No path check is needed: a malformed path was never registered and is just not found.
bool Resources::Unregister(std::string_view path) {
  auto& s = State();
  std::unique_lock lock(s.mutex);
  auto it = s.registered.find(path);
  if (it == s.registered.end()) return false;
  s.registered.erase(it);
  return true;
}

void Resources::UnregisterAll() {
  auto& s = State();
  std::unique_lock lock(s.mutex);
  s.registered.clear();
}

void Resources::ClearCache() {
  auto& s = State();
  std::unique_lock lock(s.mutex);
  s.cache.clear();
  // Keeps a load already under way from putting its older bytes into the emptied cache.
  ++s.generation;
}

}  // namespace Engine
