// Private folders, bounded reads of regular files and whole-file replacement: the file steps shared by the core.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "core/platform/descriptor.h"

namespace pendrel {

// Creates the folder and its missing parents with mode 0700 (set explicitly,
// so the umask cannot change it); folders that exist keep their modes.
// Throws std::filesystem::filesystem_error "Could not create the folder".
void createPrivateFolders(const std::string& folder);

// Opens a file for reading only if it is a regular file, without ever
// blocking: a named pipe or device planted where a file is expected is
// refused, not opened for reading (the descriptor is opened non-blocking and
// checked with fstat before any read; the flag is then cleared, so reads of
// the file block as usual). Throws std::system_error with the open's errno,
// EISDIR for a folder, or EINVAL for anything else that is not a regular file.
Descriptor openRegularFile(const std::string& path);

// The rest of an open file, read to its end; nothing when it holds more than
// `limit` bytes (no more than one chunk past the limit is ever read). Throws
// std::system_error with the read's errno.
std::optional<std::string> readToEnd(const Descriptor& file, std::size_t limit);

// The size past which a whole-file read gives up: larger than any settings,
// manifest or icon file the system reads whole.
inline constexpr std::size_t wholeFileLimit = 64u << 20;

// The whole regular file, when it opens as openRegularFile says and holds at
// most `limit` bytes; nothing otherwise (a file that grows past the limit
// while it is read included). Never throws for a file-system failure.
std::optional<std::string> readRegularFile(const std::string& path, std::size_t limit = wholeFileLimit);

// readRegularFile, and nothing unless the bytes are valid UTF-8.
std::optional<std::string> readUTF8File(const std::string& path, std::size_t limit = wholeFileLimit);

// Whether a replaced file's bytes reach the disk before it takes the old
// one's place. A cache that reads a damaged file as empty does without: a
// crash costs it only its contents, and the sync costs every write.
enum class FileDurability { synced, unsynced };

// Replaces the file at `path` with `bytes`: they go to a new file beside it
// (created exclusively, mode 0600, so never an existing file or a planted
// link), which is synced as asked and renamed over the path, so readers see
// the old file or the whole new one and a link at the path is replaced, never
// written through. Throws std::filesystem::filesystem_error "Could not write
// the file".
void replaceFile(const std::string& path, std::string_view bytes,
                 FileDurability durability = FileDurability::synced);

}  // namespace pendrel
