// ChromeProfile: Chrome's profiles read from its Local State, the imported catalogue, and window titles.
#pragma once

#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "core/engine/base/json.h"

namespace pendrel {

// One Chrome profile: its folder name ("Default", "Profile 3"), its display
// name, and every name Chrome may show for it after the browser's name in a
// window title.
struct ChromeProfile {
  std::string id;
  std::string name;
  std::set<std::string> windowNames;

  friend bool operator==(const ChromeProfile&, const ChromeProfile&) = default;

  // The profiles in display order; requiresImport when Chrome's own Local
  // State could not be read, so the profiles (if any) come from the imported
  // catalogue and the user should be offered the import.
  struct Catalog {
    std::vector<ChromeProfile> profiles;
    bool requiresImport = false;

    friend bool operator==(const Catalog&, const Catalog&) = default;

    // The profile of a window already known to belong to Google Chrome: the
    // only profile of a catalogue read from Chrome itself when the title ends
    // with the browser's name, else what identify() finds.
    std::optional<ChromeProfile> profileForVerifiedWindowTitle(std::string_view title) const;
  };

  // {"id": id, "name": name}.
  JSON object() const;

  // Folders below `home` follow the XDG base directories: $XDG_CONFIG_HOME and
  // $XDG_DATA_HOME when they hold absolute paths, else home + "/.config" and
  // home + "/.local/share".

  // The profiles of Chrome's Local State, else of the imported catalogue.
  // Never throws.
  static Catalog discover(const std::string& home);
  static std::vector<ChromeProfile> catalog(const std::string& home);
  // Chrome's Local State file: <config>/google-chrome/Local State.
  static std::string localState(const std::string& home);
  // Reads a Local State file the user picked and saves its profiles as the
  // catalogue <data>/Pendrel/ChromeProfiles/catalog.json, replacing the old one
  // in one step. Throws EngineError::invalid for a wrong name, an empty or
  // oversized file or one that is not a Local State, and
  // std::filesystem::filesystem_error when a file cannot be read or written.
  static std::vector<ChromeProfile> importCatalog(const std::string& from, const std::string& home);
  // The profiles of a Local State document in display order, or nothing when
  // it does not decode (a required key missing, or a listed key mistyped).
  static std::optional<std::vector<ChromeProfile>> decodeCatalog(std::string_view bytes);
  // The one profile whose window names hold the name after the last
  // " - Google Chrome" and a dash separator; nothing when none or several do.
  static std::optional<ChromeProfile> identify(std::string_view windowTitle,
                                               const std::vector<ChromeProfile>& profiles);

  // "Default", or "Profile " and 0 or a number of up to ten digits without a leading 0.
  static bool validID(std::string_view text);
  // The form in which tracking rules refer to a profile: "chrome:" + id.
  static std::string storedID(std::string_view id);
  // The profile id inside a stored id; nothing for a missing text, another
  // prefix or an invalid id.
  static std::optional<std::string> idFromStored(const std::optional<std::string>& stored);
};

}  // namespace pendrel
