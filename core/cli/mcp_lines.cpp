// MCP line framing: a buffered line reader with a length limit, and whole writes.
#include "core/cli/mcp_lines.h"

#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace pendrel::MCP {
namespace {

constexpr std::size_t chunk = 64 * 1024;

}  // namespace

bool LineReader::fill() {
  // Drop what was handed out before reading more.
  buffer_.erase(0, start_);
  scanned_ -= start_;
  start_ = 0;
  const std::size_t size = buffer_.size();
  buffer_.resize(size + chunk);
  for (;;) {
    const ssize_t n = read(fd_, buffer_.data() + size, chunk);
    if (n < 0 && errno == EINTR) continue;
    buffer_.resize(size + static_cast<std::size_t>(n > 0 ? n : 0));
    return n > 0;
  }
}

std::optional<LineReader::Line> LineReader::next() {
  for (;;) {
    const std::size_t end = buffer_.find('\n', scanned_);
    if (end != std::string::npos) {
      Line line;
      if (skipping_ || end - start_ > limit_) {
        skipping_ = false;
        line.tooLong = true;
      } else {
        line.text.assign(buffer_, start_, end - start_);
        if (line.text.ends_with('\r')) line.text.pop_back();
      }
      start_ = scanned_ = end + 1;
      return line;
    }
    scanned_ = buffer_.size();
    if (skipping_ || scanned_ - start_ > limit_) {
      skipping_ = true;
      start_ = scanned_;
    }
    if (!fill()) {
      if (skipping_) {
        skipping_ = false;
        return Line{{}, true};
      }
      if (start_ == buffer_.size()) return std::nullopt;
      Line line{buffer_.substr(start_), false};
      start_ = scanned_ = buffer_.size();
      return line;
    }
  }
}

bool writeAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

std::string writeFailure(int error) {
  return "pendrel: could not write the output: " + std::generic_category().message(error != 0 ? error : EIO);
}

}  // namespace pendrel::MCP
