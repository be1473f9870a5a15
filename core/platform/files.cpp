// Private folders, bounded reads of regular files and whole-file replacement.
#include "core/platform/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <system_error>

#include "core/platform/unicode.h"

namespace pendrel {
namespace {

[[noreturn]] void fail(const char* what, const std::string& path, int error) {
  throw std::filesystem::filesystem_error(what, path, std::error_code(error, std::generic_category()));
}

bool isFolder(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

}  // namespace

void createPrivateFolders(const std::string& folder) {
  if (folder.empty() || isFolder(folder)) return;
  const auto slash = folder.find_last_of('/');
  if (slash != std::string::npos && slash > 0) createPrivateFolders(folder.substr(0, slash));
  if (::mkdir(folder.c_str(), 0700) != 0) {
    if (errno == EEXIST && isFolder(folder)) return;
    fail("Could not create the folder", folder, errno == EEXIST ? ENOTDIR : errno);
  }
  if (::chmod(folder.c_str(), 0700) != 0) fail("Could not create the folder", folder, errno);
}

Descriptor openRegularFile(const std::string& path) {
  Descriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
  if (!file.valid()) throw std::system_error(errno, std::generic_category(), path);
  struct stat info {};
  if (::fstat(file.get(), &info) != 0) throw std::system_error(errno, std::generic_category(), path);
  if (!S_ISREG(info.st_mode)) {
    throw std::system_error(S_ISDIR(info.st_mode) ? EISDIR : EINVAL, std::generic_category(), path);
  }
  const int flags = ::fcntl(file.get(), F_GETFL);
  if (flags < 0 || ::fcntl(file.get(), F_SETFL, flags & ~O_NONBLOCK) != 0) {
    throw std::system_error(errno, std::generic_category(), path);
  }
  return file;
}

std::optional<std::string> readToEnd(const Descriptor& file, std::size_t limit) {
  std::string bytes;
  char chunk[65536];
  while (true) {
    const ssize_t n = ::read(file.get(), chunk, sizeof chunk);
    if (n == 0) return bytes;
    if (n < 0) {
      if (errno == EINTR) continue;
      throw std::system_error(errno, std::generic_category(), "read");
    }
    if (static_cast<std::size_t>(n) > limit - bytes.size()) return std::nullopt;
    bytes.append(chunk, static_cast<std::size_t>(n));
  }
}

std::optional<std::string> readRegularFile(const std::string& path, std::size_t limit) {
  try {
    return readToEnd(openRegularFile(path), limit);
  } catch (const std::system_error&) {
    return std::nullopt;
  }
}

std::optional<std::string> readUTF8File(const std::string& path, std::size_t limit) {
  auto text = readRegularFile(path, limit);
  if (!text || !unicode::isValidUTF8(*text)) return std::nullopt;
  return text;
}

void replaceFile(const std::string& path, std::string_view bytes, FileDurability durability) {
  const auto slash = path.find_last_of('/');
  std::string temporary = slash == std::string::npos
                              ? "." + path + ".XXXXXX"
                              : path.substr(0, slash + 1) + "." + path.substr(slash + 1) + ".XXXXXX";
  Descriptor file(::mkostemp(temporary.data(), O_CLOEXEC));
  if (!file.valid()) fail("Could not write the file", path, errno);
  int error = 0;
  for (std::size_t written = 0; written < bytes.size() && error == 0;) {
    const ssize_t n = ::write(file.get(), bytes.data() + written, bytes.size() - written);
    if (n >= 0) written += static_cast<std::size_t>(n);
    else if (errno != EINTR) error = errno;
  }
  if (error == 0 && durability == FileDurability::synced && ::fsync(file.get()) != 0) error = errno;
  if (error == 0 && ::close(file.release()) != 0) error = errno;
  if (error == 0 && ::rename(temporary.c_str(), path.c_str()) != 0) error = errno;
  if (error != 0) {
    ::unlink(temporary.c_str());
    fail("Could not write the file", path, error);
  }
}

}  // namespace pendrel
