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
  static const std::string value = testSetting("QUILLFEN_TEST_UPDATE_FEED").value_or(QUILLFEN_UPDATE_FEED_URL);
  return value;
}

const std::vector<std::string>& publicKeys() {
  static const std::vector<std::string> value =
      splitKeys(testSetting("QUILLFEN_TEST_UPDATE_KEYS").value_or(QUILLFEN_UPDATE_PUBLIC_KEYS));
  return value;
}

bool selfUpdate() { return !feedAddress().empty() && !publicKeys().empty(); }

const std::optional<std::string>& certificates() {
  static const std::optional<std::string> value = testSetting("QUILLFEN_TEST_UPDATE_CERTIFICATES");
  return value;
}

std::chrono::milliseconds firstCheckDelay() {
  const auto text = testSetting("QUILLFEN_TEST_UPDATE_FIRST_DELAY_MS");
  if (text && text->find_first_not_of("0123456789") == std::string::npos && text->size() < 10) {
    return std::chrono::milliseconds(std::stol(*text));
  }
  return std::chrono::seconds(10);
}

std::optional<std::string> testSetting([[maybe_unused]] const char* name) {
#if QUILLFEN_UPDATE_TEST_HOOKS
  const char* value = std::getenv(name);
  if (value != nullptr && *value != '\0') return std::string(value);
#endif
  return std::nullopt;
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
