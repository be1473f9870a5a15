// DesktopIdentities: which installed application a window belongs to, from the hints the window carries.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/engine/base/installed_apps.h"

namespace pendrel {

// What a window says about the program behind it.
struct WindowHints {
  // The two parts of WM_CLASS.
  std::optional<std::string> instance;
  std::optional<std::string> windowClass;
  // The desktop-entry id the toolkit announces (_GTK_APPLICATION_ID or
  // _KDE_NET_WM_DESKTOP_FILE), with or without ".desktop".
  std::optional<std::string> applicationID;
  // The resolved path of the window's process's executable.
  std::optional<std::string> executable;
};

struct DesktopIdentity {
  std::string id;
  std::string name;

  friend bool operator==(const DesktopIdentity&, const DesktopIdentity&) = default;
};

// An index over the installed applications. A window is the application of
// the desktop entry its toolkit names, else of the entry whose
// StartupWMClass is its WM_CLASS class (or instance), else of the entry that
// starts its executable; it then has the entry's id and name. Without an
// entry its id is the canonical id of its WM_CLASS class and its name the
// class itself; without a class it is no application.
class DesktopIdentities {
 public:
  explicit DesktopIdentities(std::vector<InstalledMacApp> apps);

  std::optional<DesktopIdentity> identify(const WindowHints& hints) const;

 private:
  const InstalledMacApp* find(const std::map<std::string, std::size_t>& index,
                              const std::optional<std::string>& key) const;

  std::vector<InstalledMacApp> apps_;
  std::map<std::string, std::size_t> byID_;
  std::map<std::string, std::size_t> byWMClass_;
  std::map<std::string, std::size_t> byProgram_;
};

}  // namespace pendrel
