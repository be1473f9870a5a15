// sampleText: reproducible log-like text for compression fixtures and benchmarks.
#pragma once

#include <cstddef>
#include <string>

namespace pendrel::test {

// `size` bytes of words, numbers and line breaks drawn from `seed`: compressible
// about as well as agent logs, and varied enough to fill many zstd blocks.
std::string sampleText(std::size_t size, unsigned seed);

}  // namespace pendrel::test
