// The installed-application catalogue: walking the XDG application folders and reading desktop entries.
#include "core/engine/base/installed_apps.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>

#include "core/engine/base/desktop_entry.h"
#include "core/engine/base/text.h"
#include "core/platform/app_identity.h"
#include "core/platform/collation.h"
#include "core/platform/folders.h"
#include "core/platform/unicode.h"
#include "core/platform/files.h"
#include "core/platform/process.h"

namespace pendrel {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view ownID = "com.velmorrow.pendrel";
constexpr std::string_view extension = ".desktop";

bool endsWithExtension(std::string_view name) {
  if (name.size() <= extension.size()) return false;
  const std::string_view tail = name.substr(name.size() - extension.size());
  return std::equal(tail.begin(), tail.end(), extension.begin(), [](char a, char b) {
    return (a >= 'A' && a <= 'Z' ? static_cast<char>(a - 'A' + 'a') : a) == b;
  });
}

// The Name keys to try for the message locale, most specific first:
// lang_COUNTRY@MODIFIER, lang_COUNTRY, lang@MODIFIER, lang.
std::vector<std::string> localizedNameKeys() {
  std::string locale;
  for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(variable);
    if (value && *value) {
      locale = value;
      break;
    }
  }
  std::string modifier;
  if (const auto at = locale.find('@'); at != std::string::npos) {
    modifier = locale.substr(at);
    locale.erase(at);
  }
  if (const auto dot = locale.find('.'); dot != std::string::npos) locale.erase(dot);
  if (locale.empty() || locale == "C" || locale == "POSIX") return {};
  const std::string language = locale.substr(0, locale.find('_'));

  std::vector<std::string> candidates;
  if (!modifier.empty() && locale != language) candidates.push_back(locale + modifier);
  if (locale != language) candidates.push_back(locale);
  if (!modifier.empty()) candidates.push_back(language + modifier);
  candidates.push_back(language);

  std::vector<std::string> keys;
  for (const auto& candidate : candidates) keys.push_back("Name[" + candidate + "]");
  return keys;
}

// The first argument of an Exec value: a word up to the first space, or a
// double-quoted argument whose backslashes escape the next character.
std::string execProgram(std::string_view exec) {
  std::size_t i = exec.find_first_not_of(' ');
  if (i == std::string_view::npos) return {};
  if (exec[i] != '"') return std::string(exec.substr(i, exec.find(' ', i) - i));
  std::string program;
  for (++i; i < exec.size() && exec[i] != '"'; ++i) {
    if (exec[i] == '\\' && i + 1 < exec.size()) ++i;
    program += exec[i];
  }
  return program;
}

const unicode::Collator& nameOrder() {
  static const unicode::Collator collator(unicode::Collator::Strength::secondary, true);
  return collator;
}

const unicode::Collator& looseSearch() {
  static const unicode::Collator collator(unicode::Collator::Strength::primary);
  return collator;
}

std::optional<InstalledMacApp> readEntry(const std::string& path, std::string_view desktopFileID,
                                         const std::vector<std::string>& nameKeys) {
  const std::string fileName = fs::path(path).filename().string();
  if (!endsWithExtension(fileName)) return std::nullopt;
  std::error_code error;
  const fs::path resolved = fs::canonical(path, error);
  // Only regular files: reading a pipe or device named like an entry would block.
  if (error || !fs::is_regular_file(resolved, error) || error) return std::nullopt;
  const auto keys = DesktopEntry::read(resolved.string());
  if (!keys) return std::nullopt;
  const auto value = [&](std::string_view key) -> std::optional<std::string> {
    const auto found = keys->find(key);
    if (found == keys->end()) return std::nullopt;
    return found->second;
  };
  if (value("Type") != "Application" || value("NoDisplay") == "true" || value("Hidden") == "true") {
    return std::nullopt;
  }
  const std::string id = AppIdentity::canonicalID(desktopFileID);
  if (id.empty() || id == ownID) return std::nullopt;

  const auto unescapedValue = [&](std::string_view key) -> std::optional<std::string> {
    if (const auto found = value(key)) return DesktopEntry::unescaped(*found);
    return std::nullopt;
  };
  InstalledMacApp app{id, {}, resolved.string(), unescapedValue("StartupWMClass"), unescapedValue("Exec"),
                      unescapedValue("TryExec"), unescapedValue("Icon")};
  std::vector<std::string> candidates = nameKeys;
  candidates.push_back("Name");
  for (const auto& key : candidates) {
    if (const auto name = unescapedValue(key)) {
      app.name = pythonStripped(*name);
      if (!app.name.empty()) return app;
    }
  }
  const std::string resolvedName = resolved.filename().string();
  app.name = resolvedName.substr(0, resolvedName.size() - extension.size());
  return app;
}

// Walks one folder depth first in name order, skipping hidden names and never
// following a link to a folder (which could loop); every entry file is tried.
void walk(const fs::path& folder, const std::string& idPrefix, const std::vector<std::string>& nameKeys,
          std::vector<InstalledMacApp>& found) {
  std::error_code error;
  std::vector<fs::directory_entry> entries;
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    entries.push_back(*it);
  }
  std::sort(entries.begin(), entries.end(),
            [](const auto& a, const auto& b) { return a.path().filename() < b.path().filename(); });
  for (const auto& entry : entries) {
    const std::string name = entry.path().filename().string();
    if (name.front() == '.') continue;
    std::error_code kind;
    if (entry.is_directory(kind) && !entry.is_symlink(kind)) {
      walk(entry.path(), idPrefix + name + "-", nameKeys, found);
      continue;
    }
    if (!endsWithExtension(name)) continue;
    const std::string desktopFileID = idPrefix + name.substr(0, name.size() - extension.size());
    if (auto app = readEntry(entry.path().string(), desktopFileID, nameKeys)) found.push_back(std::move(*app));
  }
}

}  // namespace

std::optional<InstalledMacApp> InstalledMacApp::read(const std::string& path, std::string_view desktopFileID) {
  return readEntry(path, desktopFileID, localizedNameKeys());
}

std::optional<InstalledMacApp> InstalledMacApp::readChosen(const std::string& path) {
  const fs::path chosen = fs::path(path).lexically_normal();
  std::string id = chosen.filename().string();
  for (const auto& folder : applicationFolders()) {
    const fs::path below = chosen.lexically_relative(fs::path(folder).lexically_normal());
    if (below.empty() || *below.begin() == "..") continue;
    id.clear();
    for (const auto& part : below) id += (id.empty() ? "" : "-") + part.string();
    break;
  }
  if (!endsWithExtension(id)) return std::nullopt;
  return read(path, std::string_view(id).substr(0, id.size() - extension.size()));
}

std::vector<std::string> InstalledMacApp::applicationFolders() {
  std::vector<std::string> folders{joinPath(dataFolder(homeFolder()), "applications")};
  const char* dirs = std::getenv("XDG_DATA_DIRS");
  std::string list = dirs && *dirs ? dirs : "/usr/local/share:/usr/share";
  // Flatpak and Snap add their exported entries to XDG_DATA_DIRS, so this
  // list reaches them too.
  std::istringstream parts(list);
  for (std::string part; std::getline(parts, part, ':');) {
    if (part.empty() || part.front() != '/') continue;  // relative entries are invalid
    const std::string folder = joinPath(part, "applications");
    if (std::find(folders.begin(), folders.end(), folder) == folders.end()) folders.push_back(folder);
  }
  return folders;
}

std::vector<InstalledMacApp> InstalledMacApp::catalog() {
  const std::vector<std::string> nameKeys = localizedNameKeys();
  std::vector<InstalledMacApp> found;
  for (const auto& folder : applicationFolders()) walk(folder, "", nameKeys, found);

  std::vector<InstalledMacApp> apps;
  std::set<std::string> seen;
  for (auto& app : found) {
    if (seen.insert(app.id).second) apps.push_back(std::move(app));
  }
  const unicode::Collator& order = nameOrder();
  std::stable_sort(apps.begin(), apps.end(), [&](const InstalledMacApp& a, const InstalledMacApp& b) {
    const int byName = order.compare(a.name, b.name);
    return byName != 0 ? byName < 0 : a.id < b.id;
  });
  return apps;
}

std::vector<std::string> InstalledMacApp::programPaths() const {
  std::vector<std::string> paths;
  const auto add = [&](const std::string& program) {
    // A relative path with folders names no program the entry could rely on.
    if (program.empty() || (program.front() != '/' && program.find('/') != std::string::npos)) return;
    const std::vector<std::string> candidates =
        program.front() == '/' ? std::vector<std::string>{program} : Process::pathCandidates(program);
    for (const auto& candidate : candidates) {
      if (!Process::isExecutableFile(candidate)) continue;
      std::error_code error;
      const std::string resolved = fs::canonical(candidate, error).string();
      if (!error && std::find(paths.begin(), paths.end(), resolved) == paths.end()) paths.push_back(resolved);
      return;
    }
  };
  if (tryExec) add(*tryExec);
  if (exec) add(execProgram(*exec));
  return paths;
}

bool InstalledMacApp::matches(std::string_view query) const {
  return query.empty() || looseSearch().contains(name, query) || looseSearch().contains(id, query);
}

}  // namespace pendrel
