// ChunkedSource: a byte source that hands out its bytes in pieces of chosen sizes, to cut lines at every place.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <functional>
#include <string>
#include <utility>

#include "core/agents/log_reading.h"

namespace pendrel::test {

class ChunkedSource : public Log::ByteSource {
 public:
  // `nextSize` gives the most bytes each read may return (at least 1 is used).
  ChunkedSource(std::string bytes, std::function<std::size_t()> nextSize)
      : bytes_(std::move(bytes)), nextSize_(std::move(nextSize)) {}

  std::size_t read(char* buffer, std::size_t size) override {
    const std::size_t count = std::min({size, std::max<std::size_t>(nextSize_(), 1), bytes_.size() - at_});
    std::memcpy(buffer, bytes_.data() + at_, count);
    at_ += count;
    return count;
  }

 private:
  std::string bytes_;
  std::function<std::size_t()> nextSize_;
  std::size_t at_ = 0;
};

}  // namespace pendrel::test
