// H: environment roots, path pieces, the wildcard matcher, the folder walk, glob, whole JSON files and paths rebuilt from components.
#include "core/agents/harness_files.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <set>
#include <system_error>

#include "core/agents/agent_folders.h"
#include "core/agents/log_files.h"
#include "core/agents/read_budget.h"
#include "core/platform/files.h"
#include "core/platform/unicode.h"

namespace pendrel::H {
namespace {

std::u32string scalars(std::string_view text) {
  std::u32string out;
  for (std::size_t offset = 0; offset < text.size();) out.push_back(unicode::nextScalar(text, offset));
  return out;
}

bool isWildcard(std::string_view part) { return part.find_first_of("*?") != std::string_view::npos; }

std::string child(const std::string& folder, std::string_view name) {
  std::string path = folder == "/" ? std::string() : folder;
  path += '/';
  path += name;
  return path;
}

void walk(const std::string& folder, std::vector<std::string>& found) {
  found.push_back(folder);
  for (const std::string& path : children(folder)) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) walk(path, found);
  }
}

// The position of the last "." of the name when it is a suffix's, not a hidden name's.
std::optional<std::size_t> suffixStart(const std::string& name) {
  const std::size_t dot = name.find_last_of('.');
  if (dot == std::string::npos || dot == 0) return std::nullopt;
  return dot;
}

}  // namespace

std::string home() { return AgentLogs::home(); }

std::vector<std::string> envRoots(const char* variable, const std::vector<std::string>& defaults) {
  std::vector<std::string> roots = AgentLogs::configured(variable);
  if (roots.empty()) roots = defaults;
  return AgentLogs::uniquePaths(roots);
}

std::string name(const std::string& path) {
  const std::size_t end = path.find_last_not_of('/');
  if (end == std::string::npos) return "";
  const std::size_t slash = path.find_last_of('/', end);
  return path.substr(slash == std::string::npos ? 0 : slash + 1, slash == std::string::npos ? end + 1 : end - slash);
}

std::string parent(const std::string& path) { return Log::parentFolder(path); }

std::string stem(const std::string& path) {
  const std::string whole = name(path);
  const auto dot = suffixStart(whole);
  return dot ? whole.substr(0, *dot) : whole;
}

std::string suffix(const std::string& path) {
  const std::string whole = name(path);
  const auto dot = suffixStart(whole);
  return dot ? whole.substr(*dot) : "";
}

std::vector<std::string> parts(const std::string& path) {
  std::vector<std::string> result{"/"};
  for (const std::string_view part : Log::components(path)) result.emplace_back(part);
  return result;
}

bool matches(std::string_view nameText, std::string_view patternText) {
  const std::u32string name = scalars(nameText);
  const std::u32string pattern = scalars(patternText);
  std::size_t i = 0;
  std::size_t j = 0;
  std::optional<std::size_t> star;
  std::size_t mark = 0;
  while (i < name.size()) {
    if (j < pattern.size() && pattern[j] == U'?') {
      ++i;
      ++j;
    } else if (j < pattern.size() && pattern[j] != U'*' && pattern[j] == name[i]) {
      ++i;
      ++j;
    } else if (j < pattern.size() && pattern[j] == U'*') {
      star = j;
      mark = i;
      ++j;
    } else if (star) {
      j = *star + 1;
      i = ++mark;
    } else {
      return false;
    }
  }
  while (j < pattern.size() && pattern[j] == U'*') ++j;
  return j == pattern.size();
}

std::vector<std::string> children(const std::string& folder) {
  std::vector<std::string> paths;
  DIR* listing = ::opendir(folder.c_str());
  if (listing == nullptr) return paths;
  while (const dirent* entry = ::readdir(listing)) {
    const std::string_view entryName = entry->d_name;
    if (entryName == "." || entryName == "..") continue;
    paths.push_back(child(folder, entryName));
  }
  ::closedir(listing);
  return paths;
}

std::vector<std::string> recursiveFolders(const std::string& folder) {
  std::vector<std::string> found;
  walk(folder, found);
  return found;
}

std::vector<std::string> glob(const std::string& root, const std::string& pattern) {
  const std::vector<std::string_view> steps = Log::components(pattern);
  std::vector<std::string> current{root};
  for (std::size_t index = 0; index < steps.size() && !current.empty(); ++index) {
    const std::string_view part = steps[index];
    const bool final = index + 1 == steps.size();
    std::vector<std::string> next;
    for (const std::string& base : current) {
      if (part == "**") {
        for (std::string& folder : recursiveFolders(base)) next.push_back(std::move(folder));
      } else if (!isWildcard(part)) {
        std::string candidate = child(base, part);
        if (final ? Log::exists(candidate) : Log::isDirectory(candidate)) next.push_back(std::move(candidate));
      } else {
        for (std::string& path : children(base)) {
          if (matches(name(path), part) && (final || Log::isDirectory(path))) next.push_back(std::move(path));
        }
      }
    }
    current = std::move(next);
  }
  return current;
}

std::vector<std::string> files(const std::vector<std::string>& roots, const std::vector<std::string>& patterns,
                               const Skip& skip) {
  std::set<std::string> found;
  for (const std::string& root : roots) {
    if (!Log::isDirectory(root)) continue;
    for (const std::string& pattern : patterns) {
      for (std::string& path : glob(root, pattern)) {
        if (Log::isRegularFile(path) && !(skip && skip(path))) found.insert(std::move(path));
      }
    }
  }
  std::vector<std::string> sorted(found.begin(), found.end());
  std::stable_sort(sorted.begin(), sorted.end(), Log::pathLess);
  return sorted;
}

std::vector<std::string> existing(const std::vector<std::string>& paths) {
  std::vector<std::string> kept;
  for (std::string& path : AgentLogs::uniquePaths(paths)) {
    if (Log::isRegularFileFollowing(path)) kept.push_back(std::move(path));
  }
  return kept;
}

JSON readJSON(const std::string& path) {
  const auto tooLarge = [] {
    return Log::FileError::described(Log::FileError::Kind::otherReadFailure, "file larger than 256 MiB", EFBIG);
  };
  std::optional<std::string> bytes;
  try {
    const Descriptor file = openRegularFile(path);
    struct stat info {};
    if (::fstat(file.get(), &info) != 0) throw Log::FileError::fromErrno(path, errno);
    if (static_cast<std::uint64_t>(info.st_size) > largestJSONFile) throw tooLarge();
    if (static_cast<std::uint64_t>(info.st_size) >= ReadBudget::largeValue) ReadBudget::enterLarge();
    bytes = readToEnd(file, largestJSONFile);
  } catch (const std::system_error& error) {
    throw Log::FileError::fromErrno(path, error.code().value());
  }
  // A file that grew past the limit while it was read.
  if (!bytes) throw tooLarge();
  ReadBudget::checkParse(*bytes);
  return JSON::parse(*bytes);
}

}  // namespace pendrel::H

namespace pendrel::Harnesses {

std::string join(const std::vector<std::string>& components) {
  std::string path;
  for (std::size_t i = 0; i < components.size(); ++i) {
    if (i > 1 || (i == 1 && components[0] != "/")) path += "/";
    path += components[i];
  }
  return path;
}

}  // namespace pendrel::Harnesses
