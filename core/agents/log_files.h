// Log: finding transcript files, their order, and what a file's status says (existence, kind, signature, age).
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace pendrel::Log {

// A failure to get at a file, by the kind the sync tells apart.
class FileError : public std::runtime_error {
 public:
  enum class Kind { noSuchFile, noPermission, otherReadFailure };

  // The kind of an errno: EPERM and EACCES deny, ENOENT is missing, the rest other.
  static FileError fromErrno(const std::string& path, int error);
  FileError(Kind kind, const std::string& path, int error);
  // A failure the errno does not describe, with its own description.
  static FileError described(Kind kind, const std::string& description, int error);

  Kind kind() const { return kind_; }
  // The errno behind the failure.
  int error() const { return error_; }

 private:
  FileError(Kind kind, int error, const std::string& message);

  Kind kind_;
  int error_;
};

// The transcript files (".jsonl" and ".jsonl.zst") below the folders, at any
// depth, hidden ones included and linked folders not entered; only regular
// files, not links. A plain file wins over its ".zst" twin, and a file whose
// key (the folder's parent, its relative folder and transcript id) was
// already seen, in this folder or an earlier one, is left out. In pathLess
// order. Never fails: what cannot be seen is left out.
std::vector<std::string> transcriptFiles(const std::vector<std::string>& directories);
// The non-empty parts between "/" of a path or glob pattern.
std::vector<std::string_view> components(std::string_view path);
// The path without its last component: "/a/b" and "/a/b/" give "/a", "/a"
// gives "/", a bare name "".
std::string parentFolder(std::string path);
// The last path component without a trailing ".zst", then without a trailing ".jsonl".
std::string transcriptID(const std::string& path);
// Path order: component by component by code points, a path before those below it.
bool pathLess(const std::string& a, const std::string& b);

// Something exists at the path (links followed; a dangling link does not).
bool exists(const std::string& path);
// It exists and is a folder (links followed).
bool isDirectory(const std::string& path);
// The path itself, not a link's target, is a regular file.
bool isRegularFile(const std::string& path);
// The path, links followed, is a regular file.
bool isRegularFileFollowing(const std::string& path);

// What one status call says of a file: its age for the window and its signature.
struct FileStatus {
  std::int64_t size = 0;
  std::int64_t modifiedNanoseconds = 0;
  std::uint64_t inode = 0;
  // The path itself is a symbolic link (only a status that does not follow links says so).
  bool link = false;

  // "size:mtimeNanoseconds:inode".
  std::string signature() const;
  // Seconds since 1970 with the nanoseconds as fraction.
  double modified() const;
};
// The status of the path, links followed or not; throws FileError by the call's errno.
FileStatus status(const std::string& path, bool followLinks = true);
// status(path, false) taken as the last component `name` of the path within
// its folder, opened already as `folder`: the kernel then walks one name
// instead of the whole path.
FileStatus ownStatusIn(int folder, const char* name, const std::string& path);

// "size:mtimeNanoseconds:inode" from the file's status, links followed.
// Throws FileError by the status call's errno.
std::string signature(const std::string& path);
// The modification time in seconds since 1970, links followed; any failure
// is FileError noSuchFile.
double modified(const std::string& path);

}  // namespace pendrel::Log
