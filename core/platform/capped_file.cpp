// CappedFile: appends, and moves the kept tail to the front of the file when it grows past twice its limit.
#include "core/platform/capped_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace pendrel {
namespace {

constexpr std::size_t chunkSize = 65536;

bool writeAt(int fd, std::string_view bytes, off_t at) {
  while (!bytes.empty()) {
    const ssize_t n = ::pwrite(fd, bytes.data(), bytes.size(), at);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(n));
    at += n;
  }
  return true;
}

// Copies `size` bytes from `from` to `to` within the file, as memmove does.
bool move(int fd, std::uint64_t from, std::uint64_t to, std::uint64_t size) {
  char buffer[chunkSize];
  const bool forward = to <= from;
  std::uint64_t done = 0;
  while (done < size) {
    const std::size_t step = static_cast<std::size_t>(std::min<std::uint64_t>(chunkSize, size - done));
    const std::uint64_t offset = forward ? done : size - done - step;
    const ssize_t n = ::pread(fd, buffer, step, static_cast<off_t>(from + offset));
    if (n < 0 && errno == EINTR) continue;
    if (n != static_cast<ssize_t>(step)) return false;
    if (!writeAt(fd, std::string_view(buffer, step), static_cast<off_t>(to + offset))) return false;
    done += step;
  }
  return true;
}

}  // namespace

CappedFile::CappedFile(const std::string& path, std::size_t limit)
    : fd_(::open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0600)), limit_(limit) {}

void CappedFile::write(std::string_view bytes) {
  if (!fd_.valid() || bytes.empty()) return;
  if (!writeAt(fd_.get(), bytes, static_cast<off_t>(noteSize_ + kept_))) {
    fd_.reset();
    return;
  }
  kept_ += bytes.size();
  if (kept_ - std::min<std::uint64_t>(kept_, limit_) >= std::max<std::uint64_t>(limit_, 1)) cut();
}

void CappedFile::finish() {
  if (fd_.valid() && kept_ > limit_) cut();
}

void CappedFile::cut() {
  dropped_ += kept_ - limit_;
  const std::string note = "[… " + std::to_string(dropped_) + " earlier bytes were cut …]\n";
  const bool moved = move(fd_.get(), noteSize_ + kept_ - limit_, note.size(), limit_) && writeAt(fd_.get(), note, 0);
  noteSize_ = note.size();
  kept_ = limit_;
  // A file that cannot be cut takes nothing more, rather than growing without end.
  if (!moved || ::ftruncate(fd_.get(), static_cast<off_t>(noteSize_ + kept_)) != 0) fd_.reset();
}

}  // namespace pendrel
