// DescriptorOutput: buffered writes onto a descriptor, all of each piece or a remembered failure.
#include "core/cli/descriptor_output.h"

#include <cerrno>
#include <string_view>

#include "core/cli/mcp_lines.h"

namespace pendrel::CLI {

bool DescriptorOutput::write(const char* bytes, std::size_t count) {
  if (failed_) return false;
  errno = 0;
  if (MCP::writeAll(fd_, std::string_view(bytes, count))) return true;
  failed_ = true;
  error_ = errno;
  return false;
}

bool DescriptorOutput::flush() {
  const bool written = write(pbase(), static_cast<std::size_t>(pptr() - pbase()));
  setp(buffer_.data(), buffer_.data() + buffer_.size());
  return written;
}

DescriptorOutput::int_type DescriptorOutput::overflow(int_type c) {
  if (!flush()) return traits_type::eof();
  if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
  *pptr() = traits_type::to_char_type(c);
  pbump(1);
  return c;
}

std::streamsize DescriptorOutput::xsputn(const char* bytes, std::streamsize count) {
  const auto room = epptr() - pptr();
  if (count <= room) {
    traits_type::copy(pptr(), bytes, static_cast<std::size_t>(count));
    pbump(static_cast<int>(count));
    return count;
  }
  // A piece larger than the room goes out at once, after what is buffered.
  if (!flush() || !write(bytes, static_cast<std::size_t>(count))) return 0;
  return count;
}

}  // namespace pendrel::CLI
