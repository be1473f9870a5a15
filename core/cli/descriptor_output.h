// DescriptorOutput: an output stream onto a file descriptor that remembers why a write failed.
#pragma once

#include <array>
#include <ostream>
#include <streambuf>

namespace pendrel::CLI {

// Buffers what is written and writes it to the descriptor in large pieces.
// After a failed write nothing more is written, and the stream goes bad.
class DescriptorOutput final : public std::streambuf {
 public:
  explicit DescriptorOutput(int fd) : fd_(fd) { setp(buffer_.data(), buffer_.data() + buffer_.size()); }
  DescriptorOutput(const DescriptorOutput&) = delete;
  DescriptorOutput& operator=(const DescriptorOutput&) = delete;

  // Writes what is buffered. False when a write has failed, now or before.
  bool flush();
  // Whether a write failed, and its error number (0 when the system gave none).
  bool failed() const { return failed_; }
  int error() const { return error_; }

 protected:
  int_type overflow(int_type c) override;
  std::streamsize xsputn(const char* bytes, std::streamsize count) override;
  int sync() override { return flush() ? 0 : -1; }

 private:
  // Writes the bytes, remembering a failure.
  bool write(const char* bytes, std::size_t count);

  int fd_;
  bool failed_ = false;
  int error_ = 0;
  // Left unset: only what was put is ever written, and a short command's
  // output touches a few of its pages instead of all sixteen.
  std::array<char, 1 << 16> buffer_;
};

}  // namespace pendrel::CLI
