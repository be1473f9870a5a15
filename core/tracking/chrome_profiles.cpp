// Chrome profile discovery, the imported profile catalogue, and profile names in window titles.
#include "core/tracking/chrome_profiles.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "core/engine/base/error.h"
#include "core/platform/collation.h"
#include "core/platform/unicode.h"
#include "core/platform/folders.h"
#include "core/platform/files.h"

namespace pendrel {
namespace {

namespace fs = std::filesystem;

// Files above 32 MiB are refused rather than read.
constexpr std::size_t readLimit = std::size_t{32} << 20;
constexpr std::string_view browserSuffix = " - Google Chrome";
constexpr std::string_view storedPrefix = "chrome:";

[[noreturn]] void throwFileError(const char* what, const std::string& path, int error) {
  throw fs::filesystem_error(what, path, std::error_code(error, std::generic_category()));
}

std::string catalogFolder(const std::string& home) {
  return dataFolder(home) + "/Pendrel/ChromeProfiles";
}

std::string catalogFile(const std::string& home) { return catalogFolder(home) + "/catalog.json"; }

// One bounded read of a regular file: a named pipe or device in the file's
// place is refused when opened, never read.
std::string read(const std::string& path) {
  Descriptor file;
  try {
    file = openRegularFile(path);
  } catch (const std::system_error& error) {
    throwFileError("Couldn’t open the file", path, error.code().value());
  }
  std::optional<std::string> data;
  try {
    data = readToEnd(file, readLimit);
  } catch (const std::system_error& error) {
    throwFileError("Couldn’t read the file", path, error.code().value());
  }
  if (!data || data->empty()) throw EngineError::invalid("Couldn’t read the Chrome profile catalog.");
  return *std::move(data);
}

std::optional<JSON> parsed(std::string_view bytes) {
  try {
    return JSON::parse(bytes);
  } catch (const EngineError&) {
    return std::nullopt;
  }
}

// The keys of one "info_cache" entry that are read.
struct LocalStateEntry {
  std::optional<std::string> name;
  std::optional<std::string> enterpriseLabel;
  std::optional<std::string> gaiaGivenName;
  std::optional<std::string> gaiaName;
  bool isEphemeral = false;
};

// Nothing when the entry is not an object or a read key has another type
// (null counts as missing).
std::optional<LocalStateEntry> decodeEntry(const JSON& entry) {
  if (!entry.pairs()) return std::nullopt;
  bool wellTyped = true;
  auto text = [&](std::string_view key) -> std::optional<std::string> {
    const JSON& value = entry[key];
    if (!value.isNull() && !value.string()) wellTyped = false;
    return value.stringValue();
  };
  LocalStateEntry decoded{text("name"), text("enterprise_label"), text("gaia_given_name"), text("gaia_name")};
  if (const JSON& ephemeral = entry["is_ephemeral"]; !ephemeral.isNull()) {
    wellTyped = wellTyped && ephemeral.boolValue().has_value();
    decoded.isEphemeral = ephemeral.boolValue().value_or(false);
  }
  if (!wellTyped) return std::nullopt;
  return decoded;
}

std::string trimmed(const std::optional<std::string>& text) {
  return text ? std::string(unicode::trimmed(*text)) : std::string();
}

std::optional<std::vector<ChromeProfile>> parseLocalState(std::string_view bytes) {
  const std::optional<JSON> document = parsed(bytes);
  if (!document) return std::nullopt;
  const JSON::Object* cache = (*document)["profile"]["info_cache"].pairs();
  if (!(*document)["profile"].pairs() || !cache) return std::nullopt;

  std::vector<ChromeProfile> profiles;
  std::set<std::string> seen;
  for (const auto& [id, value] : *cache) {
    const std::optional<LocalStateEntry> entry = decodeEntry(value);
    if (!entry) return std::nullopt;
    // The first of repeated keys counts, as in every other JSON lookup.
    if (!seen.insert(id).second || !ChromeProfile::validID(id) || entry->isEphemeral) continue;
    std::string label = trimmed(entry->enterpriseLabel);
    if (label.empty()) label = trimmed(entry->name);
    if (label.empty()) continue;

    ChromeProfile profile{id, label, {label}};
    std::string account = entry->gaiaGivenName.value_or("");
    if (account.empty()) account = entry->gaiaName.value_or("");
    if (!account.empty()) {
      profile.windowNames.insert(account);
      profile.windowNames.insert(account + " (" + label + ")");
    }
    profiles.push_back(std::move(profile));
  }

  // Finder-like order: digit runs by value, case considered only after the
  // letters, and only identical texts equal.
  const unicode::Collator order(unicode::Collator::Strength::identical, true);
  std::stable_sort(profiles.begin(), profiles.end(), [&](const ChromeProfile& a, const ChromeProfile& b) {
    const int byName = order.compare(a.name, b.name);
    return byName != 0 ? byName < 0 : order.compare(a.id, b.id) < 0;
  });
  return profiles;
}

JSON catalogJSON(const std::vector<ChromeProfile>& profiles) {
  JSON::Array items;
  for (const ChromeProfile& profile : profiles) {
    items.push_back(JSON::object({{"id", profile.id},
                                  {"name", profile.name},
                                  {"windowNames", JSON::strings(std::vector<std::string>(profile.windowNames.begin(),
                                                                                          profile.windowNames.end()))}}));
  }
  return JSON(std::move(items));
}

// The imported catalogue as written: every profile needs "id", "name" and
// "windowNames" of the right types.
std::optional<std::vector<ChromeProfile>> decodeImported(std::string_view bytes) {
  const std::optional<JSON> document = parsed(bytes);
  if (!document || !document->arrayValue()) return std::nullopt;
  std::vector<ChromeProfile> profiles;
  for (const JSON& item : *document->arrayValue()) {
    const auto id = item["id"].stringValue();
    const auto name = item["name"].stringValue();
    const JSON::Array* names = item["windowNames"].arrayValue();
    if (!id || !name || !names) return std::nullopt;
    ChromeProfile profile{*id, *name, {}};
    for (const JSON& windowName : *names) {
      if (!windowName.string()) return std::nullopt;
      profile.windowNames.insert(*windowName.string());
    }
    profiles.push_back(std::move(profile));
  }
  return profiles;
}

}  // namespace

JSON ChromeProfile::object() const { return JSON::object({{"id", id}, {"name", name}}); }

std::string ChromeProfile::localState(const std::string& home) {
  return configFolder(home) + "/google-chrome/Local State";
}

ChromeProfile::Catalog ChromeProfile::discover(const std::string& home) {
  try {
    if (auto profiles = parseLocalState(read(localState(home)))) return {std::move(*profiles), false};
  } catch (const std::exception&) {
    // Unreadable: fall back to the imported catalogue.
  }
  try {
    if (auto profiles = decodeImported(read(catalogFile(home)))) return {std::move(*profiles), true};
  } catch (const std::exception&) {
    // Unreadable as well: no profiles, and the import is offered.
  }
  return {{}, true};
}

std::vector<ChromeProfile> ChromeProfile::catalog(const std::string& home) { return discover(home).profiles; }

std::vector<ChromeProfile> ChromeProfile::importCatalog(const std::string& from, const std::string& home) {
  if (fs::path(from).filename() != "Local State") {
    throw EngineError::invalid("Choose the Local State file in the Google Chrome folder.");
  }
  std::optional<std::vector<ChromeProfile>> profiles = parseLocalState(read(from));
  if (!profiles) throw EngineError::invalid("Choose Chrome’s Local State file. It contains the profile list.");
  createPrivateFolders(catalogFolder(home));
  replaceFile(catalogFile(home), catalogJSON(*profiles).pythonText(std::nullopt));
  return *profiles;
}

std::optional<std::vector<ChromeProfile>> ChromeProfile::decodeCatalog(std::string_view bytes) {
  return parseLocalState(bytes);
}

std::optional<ChromeProfile> ChromeProfile::identify(std::string_view windowTitle,
                                                     const std::vector<ChromeProfile>& profiles) {
  const std::size_t at = windowTitle.rfind(browserSuffix);
  if (at == std::string_view::npos) return std::nullopt;
  std::string_view rest = windowTitle.substr(at + browserSuffix.size());
  constexpr std::string_view separators[] = {" \u2013 ", " - ", " \u2014 "};
  const auto separator = std::find_if(std::begin(separators), std::end(separators),
                                      [&](std::string_view s) { return rest.starts_with(s); });
  if (separator == std::end(separators)) return std::nullopt;
  const std::string windowName(rest.substr(separator->size()));

  std::optional<ChromeProfile> found;
  for (const ChromeProfile& profile : profiles) {
    if (!profile.windowNames.contains(windowName)) continue;
    if (found) return std::nullopt;
    found = profile;
  }
  return found;
}

std::optional<ChromeProfile> ChromeProfile::Catalog::profileForVerifiedWindowTitle(std::string_view title) const {
  if (!requiresImport && profiles.size() == 1 && title.ends_with(browserSuffix)) return profiles.front();
  return identify(title, profiles);
}

bool ChromeProfile::validID(std::string_view text) {
  if (text == "Default") return true;
  if (!text.starts_with("Profile ")) return false;
  const std::string_view number = text.substr(8);
  if (number == "0") return true;
  return !number.empty() && number.size() <= 10 && number.front() != '0' &&
         std::all_of(number.begin(), number.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::string ChromeProfile::storedID(std::string_view id) { return std::string(storedPrefix) + std::string(id); }

std::optional<std::string> ChromeProfile::idFromStored(const std::optional<std::string>& stored) {
  if (!stored || !stored->starts_with(storedPrefix)) return std::nullopt;
  std::string id = stored->substr(storedPrefix.size());
  if (!validID(id)) return std::nullopt;
  return id;
}

}  // namespace pendrel
