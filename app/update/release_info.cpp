// Release identity: the build's values, the install found from /proc/self/exe, and release.json files.
#include "app/update/release_info.h"

#include <climits>
#include <cstdlib>
#include <exception>
#include <filesystem>

#include "core/engine/base/json.h"
#include "core/platform/files.h"

namespace pendrel::Release {
namespace {

// Keys may be separated by semicolons (a CMake list), commas or white space.
std::vector<std::string> splitKeys(std::string_view text) {
  std::vector<std::string> keys;
  std::string current;
  for (const char c : text) {
    if (c == ';' || c == ',' || c == ' ' || c == '\t' || c == '\n') {
      if (!current.empty()) keys.push_back(std::move(current));
      current.clear();
    } else {
      current.push_back(c);
    }
  }
  if (!current.empty()) keys.push_back(std::move(current));
  return keys;
}

std::string field(const JSON& document, std::string_view key) {
  const auto* text = document[key].string();
  return text ? *text : std::string();
}

}  // namespace

const std::string& buildVersion() {
  static const std::string value = QUILLFEN_VERSION;
  return value;
}

const std::string& currentArchitecture() {
  static const std::string value = QUILLFEN_ARCHITECTURE;
  return value;
}

const std::string& feedAddress() {
  static const std::string value = QUILLFEN_UPDATE_FEED_URL;
  return value;
}

const std::vector<std::string>& publicKeys() {
  static const std::vector<std::string> value = splitKeys(QUILLFEN_UPDATE_PUBLIC_KEYS);
  return value;
}

std::string infoFile(const std::string& folder) { return folder + "/share/quillfen/release.json"; }

std::optional<Info> info(const std::string& folder) {
  const auto bytes = readUTF8File(infoFile(folder), 64 << 10);
  if (!bytes) return std::nullopt;
  try {
    const JSON document = JSON::parse(*bytes);
    if (document.pairs() == nullptr) return std::nullopt;
    return Info{field(document, "identifier"), field(document, "version"), field(document, "architecture")};
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

std::optional<std::string> currentInstall() {
  char path[PATH_MAX];
  if (::realpath("/proc/self/exe", path) == nullptr) return std::nullopt;
  const std::filesystem::path folder = std::filesystem::path(path).parent_path().parent_path();
  if (folder.empty() || folder == "/" || !info(folder.string())) return std::nullopt;
  return folder.string();
}

std::string runningVersion() {
  if (const auto install = currentInstall()) {
    if (const auto release = info(*install); release && !release->version.empty()) return release->version;
  }
  return buildVersion();
}

std::string userAgent() { return "Quillfen/" + runningVersion(); }

}  // namespace pendrel::Release
