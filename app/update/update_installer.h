// UpdateInstaller: whether this copy can replace itself, the staging folder beside the install, and preparing a release.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/update/update_download.h"
#include "app/update/update_failure.h"
#include "app/update/update_feed.h"

namespace pendrel::UpdateInstaller {

// What replacementProblem asks of the file system and the process; tests give their own answers.
class FileSystemProbe {
 public:
  virtual ~FileSystemProbe() = default;
  // Whether the volume holding the path is mounted read-only; nothing when that cannot be read.
  virtual std::optional<bool> readOnlyVolume(const std::string& path) const;
  virtual bool exists(const std::string& path) const;
  // The variable's value when it is set and not empty.
  virtual std::optional<std::string> environment(const char* name) const;
  // Whether the effective user may write the path.
  virtual bool writable(const std::string& path) const;
  virtual std::optional<uid_t> owner(const std::string& path) const;
  virtual uid_t effectiveUser() const;
};

// The copy that runs: its install folder (absolute), its version and
// architecture, and the keys its releases must be signed with.
struct RunningCopy {
  std::string install;
  std::string version;
  std::string architecture;
  std::vector<std::string> publicKeys;

  // This process: its install (when it runs from one), version, architecture and built-in keys.
  static std::optional<RunningCopy> current();
};

// Why the copy cannot replace itself, or nothing when it can. `install` is
// absent when the program does not run from an install folder.
std::optional<std::string> replacementProblem(const std::optional<std::string>& install,
                                              const std::vector<std::string>& publicKeys,
                                              const FileSystemProbe& probe = FileSystemProbe());

// Letters, numbers, "." and "-" of the version, in order; "next" when none
// are left or only dots are.
std::string safeName(std::string_view version);

// "<install's parent>/.<install's name>-update"
std::string stagingRoot(const std::string& install);
// The staging root, then safeName(version).
std::string versionFolder(const std::string& install, std::string_view version);

// 64 lower-case hexadecimal digits of the file's SHA-256. Throws
// std::system_error when it cannot be read.
std::string sha256(const std::string& path);

// Removes the tree at `path`, which must be absolute and end in `name`; a
// missing tree is no error. Throws std::invalid_argument for another path and
// std::filesystem::filesystem_error when the removal fails.
void removeTree(const std::string& path, std::string_view name);

// Downloads (or reuses) the feed's archive for the architecture, proves it
// genuine (digest, signature) and unpacks it into the staged copy beside the
// install, then checks that copy. Returns the staged copy's path. Throws
// Failure, or the file system's error where a folder cannot be made.
std::string prepare(const UpdateFeed& feed, const RunningCopy& running, const Progress& progress,
                    const Transfer& transfer = Transfer::archive());

// What an archive may unpack to: the sizes of its entries, each rounded up to
// whole 4 KiB blocks, added up. A release takes tens of megabytes.
inline constexpr std::uint64_t unpackLimit = std::uint64_t{1} << 30;

// The archive's tree unpacked into `unpack` (made afresh), checked, and the
// copy of Quillfen in it moved to `staged`. An archive listed past `limit` is
// refused before anything of it is written. Throws Failure (image).
void unpackCopy(const std::string& archive, const std::string& unpack, const std::string& staged,
                const std::string& architecture, std::uint64_t limit = unpackLimit);

// The staged copy's version must equal the feed's and be newer than the
// running one. Throws Failure (signature, version).
void check(const std::string& staged, const std::string& feedVersion, const RunningCopy& running);

}  // namespace pendrel::UpdateInstaller
