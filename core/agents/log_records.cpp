// Log: the streaming line splitter and record parser.
#include "core/agents/log_records.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "core/agents/read_budget.h"

namespace pendrel::Log {
namespace {

// Whether the line is to be parsed as an object. Else `invalid` tells
// whether it is not JSON: a value that is not an object is only checked,
// never built, so a line of millions of numbers costs nothing more. A large
// object must fit the import's memory budget.
bool objectLine(std::string_view line, bool& invalid) {
  const std::size_t first = line.find_first_not_of(" \t\r\n");
  // Blank lines, the commonest lines that are not JSON, need no parser.
  if (first == std::string_view::npos) {
    invalid = true;
    return false;
  }
  if (line[first] != '{') {
    invalid = !JSON::isValid(line);
    return false;
  }
  ReadBudget::checkParse(line);
  return true;
}

}  // namespace

Records::Records(std::unique_ptr<ByteSource> source, ImportStats& stats, std::size_t lineLimit,
                 std::size_t readSize, const JSONFilter* filter)
    : source_(std::move(source)),
      filter_(filter),
      stats_(stats),
      lineLimit_(lineLimit),
      readSize_(std::max<std::size_t>(readSize, 2)),
      buffer_(std::make_unique_for_overwrite<char[]>(readSize_)),
      capacity_(readSize_) {}

bool Records::fill() {
  if (stats_.stop != nullptr && stats_.stop->load(std::memory_order_relaxed)) throw Stopped();
  if (begin_ > 0) {
    std::memmove(buffer_.get(), buffer_.get() + begin_, end_ - begin_);
    end_ -= begin_;
    scanned_ -= begin_;
    begin_ = 0;
  }
  // The pending line is at most the limit long, so the buffer stays below limit + read size.
  if (capacity_ - end_ < readSize_ / 2) {
    // A line longer than a read is a large value.
    ReadBudget::enterLarge();
    capacity_ = std::min(std::max(capacity_ * 2, end_ + readSize_), lineLimit_ + readSize_ + 1);
    auto larger = std::make_unique_for_overwrite<char[]>(capacity_);
    std::memcpy(larger.get(), buffer_.get(), end_);
    buffer_ = std::move(larger);
  }
  const std::size_t count = source_->read(buffer_.get() + end_, capacity_ - end_);
  end_ += count;
  return count > 0;
}

template <class Parse>
auto Records::nextParsed(Parse parse) -> decltype(parse(std::string_view(), std::declval<bool&>())) {
  bool invalid = false;
  for (;;) {
    const char* start = buffer_.get() + scanned_;
    const auto* feed = static_cast<const char*>(std::memchr(start, '\n', end_ - scanned_));
    if (feed != nullptr) {
      const std::size_t length = static_cast<std::size_t>(feed - buffer_.get()) - begin_;
      const std::string_view line(buffer_.get() + begin_, length + 1);
      begin_ = scanned_ = begin_ + length + 1;
      if (skipping_) {
        skipping_ = false;
        ++stats_.ignoredLines;
        continue;
      }
      if (length > lineLimit_) {
        ++stats_.ignoredLines;
        continue;
      }
      if (auto record = parse(line, invalid)) return record;
      if (invalid) ++stats_.ignoredLines;
      continue;
    }
    scanned_ = end_;
    if (skipping_ || end_ - begin_ > lineLimit_) {
      // Only the line feed that ends this line matters now: drop what is held.
      skipping_ = true;
      begin_ = end_ = scanned_ = 0;
    }
    if (ended_ || !fill()) {
      ended_ = true;
      if (skipping_ || begin_ == end_) return std::nullopt;
      const std::string_view last(buffer_.get() + begin_, end_ - begin_);
      begin_ = scanned_ = end_;
      return parse(last, invalid);
    }
  }
}

std::optional<JSON> Records::next() {
  return nextParsed([](std::string_view line, bool& invalid) -> std::optional<JSON> {
    if (!objectLine(line, invalid)) return std::nullopt;
    std::optional<JSON> value = JSON::tryParse(line);
    invalid = !value;
    return value;
  });
}

std::optional<JSONView> Records::nextView() {
  return nextParsed([this](std::string_view line, bool& invalid) -> std::optional<JSONView> {
    if (!objectLine(line, invalid)) return std::nullopt;
    const std::optional<JSONView> value = tape_.tryParse(line, filter_);
    invalid = !value;
    return value;
  });
}

Records records(const std::string& path, ImportStats& stats, const JSONFilter* filter) {
  return Records(open(path), stats, longestLine, recordReadSize, filter);
}

}  // namespace pendrel::Log
