// MCP line framing: reading request lines from a file descriptor and writing answer lines whole.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace pendrel::MCP {

// Splits input into lines at "\n", dropping the line end ("\n" or "\r\n");
// a last line without a line end still counts.
class LineReader {
 public:
  // No request comes near this many bytes before its "\n"; a longer line is
  // skipped without being kept in memory.
  static constexpr std::size_t defaultLimit = std::size_t{16} << 20;

  struct Line {
    std::string text;
    // The line was longer than the limit; its text is empty.
    bool tooLong = false;
  };

  explicit LineReader(int fd, std::size_t limit = defaultLimit) : fd_(fd), limit_(limit) {}

  // The next line, or nothing at the end of input (a read error counts as the end).
  std::optional<Line> next();

 private:
  // Reads more bytes; false at the end of input.
  bool fill();

  int fd_;
  std::size_t limit_;
  std::string buffer_;
  // Where the unread part of the buffer starts, and how far it holds no "\n".
  std::size_t start_ = 0;
  std::size_t scanned_ = 0;
  // Inside a line that is too long: its bytes are dropped up to its end.
  bool skipping_ = false;
};

// Writes all the bytes, as one write where the system allows, continuing
// after interruptions and partial writes. False when the reader is gone or
// the write fails otherwise.
bool writeAll(int fd, std::string_view bytes);

// What PendrelCLI says when its output could not be written: "pendrel: could
// not write the output: " and the reason of the error number (EIO for 0).
std::string writeFailure(int error);

}  // namespace pendrel::MCP
