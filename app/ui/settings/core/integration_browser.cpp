// The browser extension card's values.
#include "app/ui/settings/core/integration_browser.h"

#include <unicode/listformatter.h>
#include <unicode/locid.h>

#include <memory>
#include <variant>

namespace pendrel::BrowserCardValues {

namespace {

// The names joined as the locale joins "and" lists; plain ", " should ICU have no formatter.
std::string conjunction(const std::vector<std::string>& names, const std::string& locale) {
  UErrorCode status = U_ZERO_ERROR;
  const std::unique_ptr<icu::ListFormatter> format(
      icu::ListFormatter::createInstance(icu::Locale(locale.c_str()), status));
  std::vector<icu::UnicodeString> items;
  for (const std::string& name : names) items.push_back(icu::UnicodeString::fromUTF8(name));
  icu::UnicodeString joined;
  if (format && U_SUCCESS(status)) format->format(items.data(), static_cast<int32_t>(items.size()), joined, status);
  std::string out;
  if (format && U_SUCCESS(status)) return joined.toUTF8String(out);
  for (const std::string& name : names) out += (out.empty() ? "" : ", ") + name;
  return out;
}

}  // namespace

IntegrationCardState card(const Bridge& bridge, const DateTexts& dates) {
  std::optional<std::string> problem;
  if (bridge.setup) {
    if (const auto* failed = std::get_if<ChromeBridge::Setup::Failed>(&bridge.setup->outcome)) {
      problem = "Quillfen couldn\u2019t install its Chrome helper: " + failed->message;
    } else if (std::holds_alternative<ChromeBridge::Setup::NotBundled>(bridge.setup->outcome)) {
      problem = "This build has no Chrome helper. Rebuild with scripts/run.sh.";
    }
  }
  std::optional<std::string> account;
  if (bridge.reply) {
    account = "Last tab received " + dates.shortTime(*bridge.reply);
  } else if (bridge.helperRunning) {
    account = "Extension connected. Tabs arrive while tracking and Chrome is in front";
  }
  return {
      .title = "Browser extension",
      .icon = "globe",
      .connected = bridge.connected(),
      .problem = std::move(problem),
      .account = std::move(account),
      .purpose = "Sends the active tab\u2019s site and path, and an optional label per browser profile, to Quillfen "
                 "on this computer. Works in Chrome, Edge, Brave, Vivaldi and Chromium. Nothing leaves your "
                 "computer.",
  };
}

Block block(const Bridge& bridge) {
  if (bridge.setup && std::holds_alternative<ChromeBridge::Setup::NoBrowser>(bridge.setup->outcome)) {
    return Block::noBrowser;
  }
  return bridge.connected() ? Block::connected : Block::steps;
}

std::string installedText(const std::optional<ChromeBridge::Setup>& setup, const std::string& locale) {
  if (!installed(setup)) return "Quillfen installs the helper your browser talks to.";
  return "Quillfen installed its helper for " +
         conjunction(std::get<ChromeBridge::Setup::Installed>(setup->outcome).browsers, locale) + ".";
}

bool installed(const std::optional<ChromeBridge::Setup>& setup) {
  return setup && std::holds_alternative<ChromeBridge::Setup::Installed>(setup->outcome);
}

std::vector<ProfileRow> profileRows(const std::vector<ChromeProfile>& profiles) {
  std::vector<ProfileRow> rows;
  for (const ChromeProfile& profile : profiles) {
    bool shared = false;
    for (const ChromeProfile& other : profiles) shared |= other.name == profile.name && other.id != profile.id;
    rows.push_back({profile.id, profile.name, shared});
  }
  return rows;
}

std::optional<std::string> profileNotice(std::size_t profiles, std::size_t clients) {
  if (profiles == 0) return "No Chrome profiles found.";
  if (clients == 0) return "Create a client to map a profile.";
  return std::nullopt;
}

std::optional<std::string> importTitle(const ChromeProfile::Catalog& catalog) {
  if (!catalog.requiresImport) return std::nullopt;
  return catalog.profiles.empty() ? "Import Chrome profiles\u2026" : "Refresh imported profiles\u2026";
}

bool savesChoice(const std::map<std::string, std::string>& clients, const std::string& profile,
                 const std::optional<std::string>& choice, bool saving) {
  const auto found = clients.find(profile);
  const std::optional<std::string> current =
      found == clients.end() ? std::nullopt : std::optional<std::string>(found->second);
  return current != choice && !saving;
}

}  // namespace pendrel::BrowserCardValues
