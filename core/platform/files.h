// Private folders and whole-file replacement: the file steps shared by the ledger, icons and catalogues.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace pendrel {

// Creates the folder and its missing parents with mode 0700 (set explicitly,
// so the umask cannot change it); folders that exist keep their modes.
// Throws std::filesystem::filesystem_error "Could not create the folder".
void createPrivateFolders(const std::string& folder);

// The whole file as text; nothing when it cannot be read or is not UTF-8.
std::optional<std::string> readUTF8File(const std::string& path);

// Replaces the file at `path` with `bytes`: they go to a new file beside it
// (created exclusively, mode 0600, so never an existing file or a planted
// link), which is synced and renamed over the path, so readers see the old
// file or the whole new one and a link at the path is replaced, never written
// through. Throws std::filesystem::filesystem_error "Could not write the file".
void replaceFile(const std::string& path, std::string_view bytes);

}  // namespace pendrel
