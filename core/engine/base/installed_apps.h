// InstalledMacApp: the installed applications, read from the desktop entries of the XDG application folders.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pendrel {

// One installed application: the id rules name it by (the desktop-entry id,
// mapped to the core's canonical id where the identity table knows one), the
// name people see, and the desktop entry it was read from.
struct InstalledMacApp {
  std::string id;
  std::string name;
  // The entry's path with symbolic links resolved.
  std::string url;
  // The keys that tie a running program's windows to its entry, with their
  // escapes undone: the WM_CLASS its windows carry, the command line it
  // starts with, and the program whose presence the entry depends on.
  std::optional<std::string> startupWMClass = {};
  std::optional<std::string> exec = {};
  std::optional<std::string> tryExec = {};
  // The entry's Icon: a theme icon's name, or the absolute path of an image.
  std::optional<std::string> icon = {};

  friend bool operator==(const InstalledMacApp&, const InstalledMacApp&) = default;

  // The application of the desktop entry at `path`, whose desktop-file id
  // (its path below the applications folder, "/" written as "-", without the
  // extension) is `desktopFileID`. Nothing unless the file name ends in
  // ".desktop" (any letter case), the resolved path is a readable UTF-8 file
  // whose [Desktop Entry] group has Type=Application and neither NoDisplay=true
  // nor Hidden=true, and the id is neither empty nor this application's own.
  // The name is the first of the entry's Name for the message locale and its
  // plain Name that is not blank once stripped, else the file name without
  // its extension.
  static std::optional<InstalledMacApp> read(const std::string& path, std::string_view desktopFileID);

  // The application of an entry the user chose anywhere: read() with the
  // id the catalogue would give it (the path below the first applications
  // folder that holds it), or the file name without the extension when no
  // applications folder does.
  static std::optional<InstalledMacApp> readChosen(const std::string& path);

  // Every application of the folders below, one per id (the first found
  // wins, so the user's own entries win over the system's), sorted by name
  // with digit runs by value and without regard to case, equal names by id.
  // Unreadable folders contribute nothing. Never throws.
  static std::vector<InstalledMacApp> catalog();

  // The applications folders in search order: $XDG_DATA_HOME/applications,
  // then "applications" in each folder of $XDG_DATA_DIRS (by default
  // /usr/local/share and /usr/share), without repeats.
  static std::vector<std::string> applicationFolders();

  // The programs the entry starts, as absolute paths with symbolic links
  // resolved: TryExec's, then the first argument of Exec (double quotes and
  // their backslash escapes undone); a bare name is looked for in the
  // absolute folders of PATH. Programs that are not there are left out.
  std::vector<std::string> programPaths() const;

  // True when the query is empty, or the name or id contains it without
  // regard to case or diacritics.
  bool matches(std::string_view query) const;
};

}  // namespace pendrel
