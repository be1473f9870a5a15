// ChromeBridge: the host copy, the extension mirror and the native-messaging manifests.
#include "app/recorder/core/chrome_bridge.h"

#include <filesystem>
#include <fstream>
#include <set>

#include "core/engine/base/json.h"
#include "core/platform/files.h"
#include "core/platform/folders.h"
#include "tools/chrome-host/chrome_wire.h"

namespace pendrel::ChromeBridge {
namespace {

namespace fs = std::filesystem;

bool sameFileBytes(const fs::path& a, const fs::path& b) {
  std::error_code error;
  const auto size = fs::file_size(a, error);
  if (error || fs::file_size(b, error) != size || error) return false;
  std::ifstream left(a, std::ios::binary);
  std::ifstream right(b, std::ios::binary);
  char one[65536];
  char other[sizeof one];
  while (left && right) {
    left.read(one, sizeof one);
    right.read(other, sizeof other);
    if (left.gcount() != right.gcount() || !std::equal(one, one + left.gcount(), other)) return false;
  }
  return left.eof() && right.eof();
}

std::set<std::string> names(const fs::path& folder) {
  std::set<std::string> found;
  for (const auto& entry : fs::directory_iterator(folder)) found.insert(entry.path().filename().string());
  return found;
}

// Files byte for byte, folders entry by entry; a missing `b` differs. Only
// regular files are read, so nothing planted in the copy can block a read.
bool sameContents(const fs::path& a, const fs::path& b) {
  std::error_code error;
  const auto left = fs::symlink_status(a, error);
  const auto right = fs::symlink_status(b, error);
  if (error || left.type() != right.type()) return false;
  switch (left.type()) {
    case fs::file_type::regular:
      return sameFileBytes(a, b);
    case fs::file_type::directory: {
      const auto entries = names(a);
      if (entries != names(b)) return false;
      for (const auto& name : entries) {
        if (!sameContents(a / name, b / name)) return false;
      }
      return true;
    }
    case fs::file_type::symlink:
      return fs::read_symlink(a) == fs::read_symlink(b);
    default:
      return false;
  }
}

// Mirrors `source` into `destination`: stale entries go first, then changed
// ones are copied again; unchanged entries are never rewritten.
void sync(const fs::path& source, const fs::path& destination) {
  fs::create_directories(destination);
  const auto wanted = names(source);
  for (const auto& name : names(destination)) {
    if (!wanted.contains(name)) fs::remove_all(destination / name);
  }
  for (const auto& name : wanted) {
    if (sameContents(source / name, destination / name)) continue;
    std::error_code ignored;
    fs::remove_all(destination / name, ignored);
    fs::copy(source / name, destination / name, fs::copy_options::recursive);
  }
}

// The host copy is replaced whole: a staging file beside it is written,
// made executable for the owner alone and renamed over it.
void installHost(const fs::path& host, const fs::path& copy) {
  createPrivateFolders(copy.parent_path().string());
  if (sameContents(host, copy)) return;
  const fs::path staging = copy.string() + ".new";
  std::error_code ignored;
  fs::remove(staging, ignored);
  fs::copy_file(host, staging);
  fs::permissions(staging, fs::perms::owner_all, fs::perm_options::replace);
  fs::rename(staging, copy);
}

// Keys in sorted order, slashes as they are: the same bytes go to every browser.
std::string manifest(const std::string& hostCopy) {
  JSON::Array origins;
  for (const auto& origin : PendrelChromeWire::allowedOrigins()) origins.emplace_back(origin);
  return JSON::object({{"allowed_origins", JSON(std::move(origins))},
                       {"description", "Pendrel local Chrome tab bridge"},
                       {"name", PendrelChromeWire::hostName},
                       {"path", hostCopy},
                       {"type", "stdio"}})
      .pythonText(2);
}

std::vector<const PendrelChromeWire::Browser*> presentBrowsers(const std::string& home) {
  std::vector<const PendrelChromeWire::Browser*> present;
  for (const auto& browser : PendrelChromeWire::browsers()) {
    std::error_code error;
    if (!browser.folder.empty() && fs::exists(fs::symlink_status(joinPath(configFolder(home), browser.folder), error))) {
      present.push_back(&browser);
    }
  }
  return present;
}

}  // namespace

Bundle Bundle::running() {
  std::error_code error;
  const fs::path folder = fs::read_symlink("/proc/self/exe", error).parent_path();
  if (error) return {};
  Bundle bundle;
  if (const auto host = folder / "PendrelChromeHost"; fs::is_regular_file(host, error)) bundle.host = host.string();
  if (const auto share = (folder / "../share/quillfen").lexically_normal(); fs::is_directory(share, error)) {
    bundle.resources = share.string();
  }
  return bundle;
}

std::string helper(const std::string& home) {
  return joinPath(dataFolder(home), "Pendrel/ChromeBridge/PendrelChromeHost");
}

std::string extensionFolder(const std::string& home) { return joinPath(dataFolder(home), "Pendrel/Chrome Extension"); }

Setup installNow(const Bundle& bundle, const std::string& home) {
  const auto present = presentBrowsers(home);
  if (present.empty()) return {Setup::NoBrowser{}};
  if (!bundle.host) return {Setup::NotBundled{}};
  try {
    const std::string copy = helper(home);
    installHost(*bundle.host, copy);
    if (bundle.resources) {
      const fs::path extension = fs::path(*bundle.resources) / "chrome-extension";
      std::error_code error;
      if (fs::exists(extension / "manifest.json", error)) sync(extension, extensionFolder(home));
    }
    const std::string bytes = manifest(copy);
    Setup::Installed installed;
    for (const auto* browser : present) {
      const std::string path = *PendrelChromeWire::manifest(*browser, home);
      if (readRegularFile(path) != bytes) {
        fs::create_directories(fs::path(path).parent_path());
        replaceFile(path, bytes);
      }
      installed.browsers.push_back(browser->name);
    }
    return {std::move(installed)};
  } catch (const std::exception& failure) {
    return {Setup::Failed{failure.what()}};
  }
}

}  // namespace pendrel::ChromeBridge
