// Log: transcript listing with its twin and key rules, path order, and status calls with their error kinds.
#include "core/agents/log_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <charconv>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <unordered_map>
#include <unordered_set>
#include <string_view>
#include <utility>

#include "core/engine/base/text.h"

namespace pendrel::Log {
namespace {

bool endsWith(std::string_view text, std::string_view suffix) { return text.ends_with(suffix); }

bool isTranscriptName(std::string_view name) { return endsWith(name, ".jsonl") || endsWith(name, ".jsonl.zst"); }

// A transcript below a folder, and what the listing said of its kind.
struct Found {
  std::string path;
  // The listing's kind: a regular file, something else, or not told.
  unsigned char type;
};

std::string joined(const std::string& folder, std::string_view relative) {
  std::string path;
  path.reserve(folder.size() + 1 + relative.size());
  path += folder;
  path += '/';
  path += relative;
  return path;
}

// Every transcript file below `folder + "/" + relative` (relative is given
// back as it came), in pathLess order: each folder's names are sorted and a
// folder's files come at its place. Folders are entered only when they are
// folders themselves, not links.
void collect(const std::string& folder, std::string& relative, std::vector<Found>& found) {
  DIR* listing = ::opendir(relative.empty() ? folder.c_str() : joined(folder, relative).c_str());
  if (listing == nullptr) return;
  std::vector<std::pair<std::string, unsigned char>> names;
  while (const dirent* entry = ::readdir(listing)) {
    const std::string_view name = entry->d_name;
    if (name != "." && name != "..") names.emplace_back(name, entry->d_type);
  }
  ::closedir(listing);
  std::sort(names.begin(), names.end(), [](const auto& a, const auto& b) { return pyLess(a.first, b.first); });
  const std::size_t base = relative.size();
  for (const auto& [name, type] : names) {
    relative.resize(base);
    if (base > 0) relative += '/';
    relative += name;
    bool folderEntry = type == DT_DIR;
    if (type == DT_UNKNOWN) {
      struct stat info {};
      folderEntry = ::lstat(joined(folder, relative).c_str(), &info) == 0 && S_ISDIR(info.st_mode);
    }
    if (folderEntry) collect(folder, relative, found);
    else if (isTranscriptName(name)) found.push_back({joined(folder, relative), type});
  }
  relative.resize(base);
}


bool statOf(const std::string& path, struct stat& info) { return ::stat(path.c_str(), &info) == 0; }

FileStatus statusOf(const struct stat& info) {
  return {static_cast<std::int64_t>(info.st_size),
          static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec,
          static_cast<std::uint64_t>(info.st_ino), S_ISLNK(info.st_mode)};
}

}  // namespace

FileError FileError::fromErrno(const std::string& path, int error) {
  Kind kind = Kind::otherReadFailure;
  if (error == EPERM || error == EACCES) kind = Kind::noPermission;
  else if (error == ENOENT) kind = Kind::noSuchFile;
  return FileError(kind, path, error);
}

FileError::FileError(Kind kind, const std::string& path, int error)
    : FileError(kind, error, path + ": " + std::strerror(error)) {}

FileError::FileError(Kind kind, int error, const std::string& message)
    : std::runtime_error(message), kind_(kind), error_(error) {}

FileError FileError::described(Kind kind, const std::string& description, int error) {
  return FileError(kind, error, description);
}

std::vector<std::string> transcriptFiles(const std::vector<std::string>& directories) {
  // The listings stay whole until the end: the keys seen are views of their paths.
  std::vector<std::vector<Found>> listings;
  listings.reserve(directories.size());
  // By the listed folder's parent, the paths below it without their
  // transcript suffix (a transcript's relative folder and id). Only asked
  // whether a key was seen: hashing a long key beats comparing it down a tree.
  std::unordered_map<std::string, std::unordered_set<std::string_view>> keys;
  std::vector<std::string*> kept;
  for (const std::string& folder : directories) {
    if (!isDirectory(folder)) continue;
    std::vector<Found>& found = listings.emplace_back();
    std::string relative;
    collect(folder, relative, found);
    std::unordered_set<std::string_view>& seen = keys[parentFolder(folder)];
    seen.reserve(seen.size() + found.size());
    // A plain file wins its key over its ".zst" twin: the plain ones claim theirs first.
    std::vector<bool> keeps(found.size());
    for (const bool packed : {false, true}) {
      for (std::size_t at = 0; at < found.size(); ++at) {
        const auto& [path, type] = found[at];
        if (endsWith(path, ".zst") != packed) continue;
        // The listing's kind spares a status call; only an untold kind needs one.
        if (type == DT_UNKNOWN ? !isRegularFile(path) : type != DT_REG) continue;
        const std::size_t start = folder.size() + 1;
        const std::size_t suffix = packed ? std::string_view(".jsonl.zst").size() : std::string_view(".jsonl").size();
        keeps[at] = seen.insert(std::string_view(path).substr(start, path.size() - start - suffix)).second;
      }
    }
    // Each folder's files are in order already: only the folders' runs are merged.
    const std::size_t before = kept.size();
    for (std::size_t at = 0; at < found.size(); ++at) {
      if (keeps[at]) kept.push_back(&found[at].path);
    }
    std::inplace_merge(kept.begin(), kept.begin() + static_cast<std::ptrdiff_t>(before), kept.end(),
                       [](const std::string* a, const std::string* b) { return pathLess(*a, *b); });
  }
  std::vector<std::string> paths;
  paths.reserve(kept.size());
  for (std::string* path : kept) paths.push_back(std::move(*path));
  return paths;
}

std::vector<std::string_view> components(std::string_view path) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  while (start <= path.size()) {
    const std::size_t slash = std::min(path.find('/', start), path.size());
    if (slash > start) parts.push_back(path.substr(start, slash - start));
    start = slash + 1;
  }
  return parts;
}

std::string parentFolder(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  const auto slash = path.find_last_of('/');
  if (slash == std::string::npos) return "";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string transcriptID(const std::string& path) {
  std::string name = path.substr(path.find_last_of('/') + 1);
  if (endsWith(name, ".zst")) name.resize(name.size() - 4);
  if (endsWith(name, ".jsonl")) name.resize(name.size() - 6);
  return name;
}

bool pathLess(const std::string& a, const std::string& b) {
  // Part by part without building lists: a sort of thousands of paths calls
  // this often. The parts before the last "/" both paths share are equal.
  const std::size_t same = static_cast<std::size_t>(
      std::mismatch(a.begin(), a.begin() + static_cast<std::ptrdiff_t>(std::min(a.size(), b.size())), b.begin()).first -
      a.begin());
  const std::size_t slash = same == 0 ? std::string::npos : a.rfind('/', same - 1);
  const std::size_t start = slash == std::string::npos ? 0 : slash + 1;
  std::string_view left = std::string_view(a).substr(start);
  std::string_view right = std::string_view(b).substr(start);
  const auto nextPart = [](std::string_view& rest) {
    while (!rest.empty() && rest.front() == '/') rest.remove_prefix(1);
    const std::size_t end = std::min(rest.find('/'), rest.size());
    const std::string_view part = rest.substr(0, end);
    rest.remove_prefix(end);
    return part;
  };
  for (;;) {
    const std::string_view l = nextPart(left);
    const std::string_view r = nextPart(right);
    if (l.empty() || r.empty()) return l.empty() && !r.empty();
    if (l != r) return pyLess(l, r);
  }
}

bool exists(const std::string& path) {
  struct stat info {};
  return statOf(path, info);
}

bool isDirectory(const std::string& path) {
  struct stat info {};
  return statOf(path, info) && S_ISDIR(info.st_mode);
}

bool isRegularFile(const std::string& path) {
  struct stat info {};
  return ::lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

bool isRegularFileFollowing(const std::string& path) {
  struct stat info {};
  return statOf(path, info) && S_ISREG(info.st_mode);
}

std::string FileStatus::signature() const {
  // One allocation: a sync takes one of these per listed file.
  std::string text;
  text.reserve(3 * 21);
  const auto append = [&](auto number) {
    char digits[21];
    text.append(digits, std::to_chars(digits, digits + sizeof digits, number).ptr);
  };
  append(size);
  text += ':';
  append(modifiedNanoseconds);
  text += ':';
  append(inode);
  return text;
}

double FileStatus::modified() const {
  return static_cast<double>(modifiedNanoseconds / 1000000000) +
         static_cast<double>(modifiedNanoseconds % 1000000000) / 1e9;
}

FileStatus status(const std::string& path, bool followLinks) {
  struct stat info {};
  if ((followLinks ? ::stat(path.c_str(), &info) : ::lstat(path.c_str(), &info)) != 0) {
    throw FileError::fromErrno(path, errno);
  }
  return statusOf(info);
}

FileStatus ownStatusIn(int folder, const char* name, const std::string& path) {
  struct stat info {};
  if (::fstatat(folder, name, &info, AT_SYMLINK_NOFOLLOW) != 0) throw FileError::fromErrno(path, errno);
  return statusOf(info);
}

std::string signature(const std::string& path) { return status(path).signature(); }

double modified(const std::string& path) {
  try {
    return status(path).modified();
  } catch (const FileError& error) {
    throw FileError(FileError::Kind::noSuchFile, path, error.error());
  }
}

}  // namespace pendrel::Log
