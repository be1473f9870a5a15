// Log: the JSON records of a history file, one per line, streamed with memory bounded by the longest line.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

#include "core/agents/import.h"
#include "core/agents/log_reading.h"
#include "core/engine/base/json.h"
#include "core/engine/base/json_filter.h"
#include "core/engine/base/json_tape.h"

namespace pendrel::Log {

// A line whose bytes before its line feed exceed this is passed over unread:
// counted as an ignored line when a line feed ends it, dropped when it is
// the cut-off last line. No agent writes such lines; a hostile file would
// otherwise make the reader hold it whole.
inline constexpr std::size_t longestLine = 64u << 20;

// The records of one file: each line that parses as a JSON object, in order.
// A line that does not parse counts one ignored line when a line feed ends
// it (blank lines too) and ends the records when it is the last line without
// one; a JSON value that is not an object is passed over without a count.
// Lines are parsed where they lie in the read buffer; only a line that
// crosses a chunk boundary is moved.
class Records {
 public:
  // Reads ask the source for about `readSize` bytes at a time.
  // With a filter, the views of nextView() hold only the members it names
  // (lines fail or pass exactly as without).
  Records(std::unique_ptr<ByteSource> source, ImportStats& stats, std::size_t lineLimit = longestLine,
          std::size_t readSize = chunkSize, const JSONFilter* filter = nullptr);

  // The next record, or nothing at the end. Throws what the source throws,
  // and Stopped once the import's stop flag is raised.
  std::optional<JSON> next();
  // The same record as a view of the line, with nothing built for it: valid
  // until the next call.
  std::optional<JSONView> nextView();

 private:
  // The next line parsed by `parse` (which sets `invalid` when the line is not
  // JSON); lines are passed over and counted as next() tells.
  template <class Parse>
  auto nextParsed(Parse parse) -> decltype(parse(std::string_view(), std::declval<bool&>()));
  // Reads more bytes after the pending ones; false at the end of the source.
  bool fill();

  std::unique_ptr<ByteSource> source_;
  const JSONFilter* filter_;
  ImportStats& stats_;
  std::size_t lineLimit_;
  std::size_t readSize_;
  // Left uninitialised: only the bytes read into it are ever touched.
  std::unique_ptr<char[]> buffer_;
  std::size_t capacity_;
  // The pending bytes are [begin_, end_); [begin_, scanned_) holds no line feed.
  std::size_t begin_ = 0;
  std::size_t end_ = 0;
  std::size_t scanned_ = 0;
  bool ended_ = false;
  // Inside a line longer than the limit, waiting for its line feed.
  bool skipping_ = false;
  // Where nextView() parses, its room kept from line to line.
  JSONTape tape_;
};

// Thrown by a record stream whose import asked it to stop.
class Stopped : public std::runtime_error {
 public:
  Stopped() : std::runtime_error("reading stopped") {}
};

// What records() asks a file for at a time: small enough that the bytes a
// read copies are still in the core's cache when the lines are parsed.
inline constexpr std::size_t recordReadSize = std::size_t{128} << 10;

// The records of the file that open(path) reads; opening errors are thrown here.
Records records(const std::string& path, ImportStats& stats, const JSONFilter* filter = nullptr);

}  // namespace pendrel::Log
