// CappedFile: a file that keeps only the last bytes written to it, after a line saying how much was cut.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/platform/descriptor.h"

namespace pendrel {

// Written in order, it holds at the end at most the last `limit` bytes, led
// by "[… N earlier bytes were cut …]" and a line feed once anything was cut.
// While writing it may hold up to twice the limit, so that cutting costs one
// copy of the limit per limit written. A write or cut that fails closes the
// file quietly: a log that cannot grow must not stop what it records.
class CappedFile {
 public:
  // Creates the file (mode 0600) or empties it; invalid() when it cannot be opened.
  CappedFile(const std::string& path, std::size_t limit);

  bool valid() const { return fd_.valid(); }
  void write(std::string_view bytes);
  // Cuts down to the limit; the file then holds its final form.
  void finish();

 private:
  void cut();

  Descriptor fd_;
  std::size_t limit_;
  // The bytes of output in the file, after the note of what was cut.
  std::uint64_t kept_ = 0;
  std::uint64_t noteSize_ = 0;
  std::uint64_t dropped_ = 0;
};

}  // namespace pendrel
