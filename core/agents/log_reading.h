// Log: a history file's bytes as a stream, plain or decoded by a zstd decoder program, with the limits that keep hostile files harmless.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace pendrel::Log {

// Reads and decoder pipes go in chunks of this size.
inline constexpr std::size_t chunkSize = 1u << 20;
// A decoder that writes more than this is stopped and its file is unreadable
// (a small compressed file can decode to any size).
inline constexpr std::uint64_t decodedLimit = std::uint64_t{4} << 30;
// The decoder's standard error kept for the message; the rest is dropped.
inline constexpr std::size_t decoderErrorLimit = 64u << 10;

// The bytes of one history file in order, decoded when it is compressed.
class ByteSource {
 public:
  virtual ~ByteSource() = default;
  // Up to `size` bytes; 0 at the end. Throws FileError for a failing read of
  // a plain file and UnreadableSource for a failed decoding.
  virtual std::size_t read(char* buffer, std::size_t size) = 0;
};

// A program and its fixed arguments; the file path is appended.
using DecoderCommand = std::vector<std::string>;

// The folder of the running program's executable, links resolved; nothing
// when it cannot be found.
std::optional<std::string> programFolder();

// The decoder: PENDREL_UNZSTD when set and not empty, else PendrelUnzstd in
// `folder` (the running program's by default), else a "zstd" in an absolute
// PATH entry; the first that is an executable file. A "zstd" gets "-dcq".
std::optional<DecoderCommand> zstdDecoder(const std::optional<std::string>& folder = programFolder());

// The file's bytes: names ending in ".zst" or ".zstd" through the decoder of
// zstdDecoder(), others as they are. Opening throws FileError (a named pipe
// or device is otherReadFailure and is never read) or UnreadableSource.
std::unique_ptr<ByteSource> open(const std::string& path);
// The decoded bytes of a compressed file through the given decoder; throws
// UnreadableSource "No zstd decoder: ..." without one, or when it cannot start.
std::unique_ptr<ByteSource> decode(const std::string& path, const std::optional<DecoderCommand>& decoder);

// The whole content of open(path).
std::string contents(const std::string& path);
// The content split after each line feed; a last line without one is kept as it is.
std::vector<std::string> lines(const std::string& path);

}  // namespace pendrel::Log
