// Log: plain files read in chunks from a descriptor, compressed ones streamed from a decoder's pipe, and the decoder's choice.
#include "core/agents/log_reading.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <system_error>

#include "core/agents/import.h"
#include "core/agents/log_files.h"
#include "core/engine/base/text.h"
#include "core/platform/descriptor.h"
#include "core/platform/files.h"
#include "core/platform/process.h"
#include "core/platform/unicode.h"

namespace pendrel::Log {
namespace {

std::string lastComponent(const std::string& path) { return path.substr(path.find_last_of('/') + 1); }

// Opens the file as the bounded reader does, so a named pipe or a device is
// refused before anything reads from it; failures are file errors.
Descriptor openFile(const std::string& path) {
  try {
    return openRegularFile(path);
  } catch (const std::system_error& error) {
    throw FileError::fromErrno(path, error.code().value());
  }
}

// Read with read(), never mapped: an agent that truncates a mapped file would
// end this process with SIGBUS.
class PlainSource : public ByteSource {
 public:
  explicit PlainSource(const std::string& path) : path_(path), file_(openFile(path)) {}

  std::size_t read(char* buffer, std::size_t size) override {
    for (;;) {
      const ssize_t count = ::read(file_.get(), buffer, size);
      if (count >= 0) return static_cast<std::size_t>(count);
      if (errno != EINTR) throw FileError::fromErrno(path_, errno);
    }
  }

 private:
  std::string path_;
  Descriptor file_;
};

// The decoder's output as it arrives. Its ending decides what the output is
// worth: a clean exit, or a failing exit after some output (the part that
// could be decoded), is content; a failing exit with no output, or death by
// a signal (which cut the output short whatever it held), is unreadable.
class DecodedSource : public ByteSource {
 public:
  DecodedSource(const std::string& path, const DecoderCommand& decoder) : name_(lastComponent(path)) {
    Process::Request request;
    request.program = decoder.front();
    request.arguments.assign(decoder.begin() + 1, decoder.end());
    request.arguments.push_back(path);
    request.errorLimit = decoderErrorLimit;
    try {
      stream_.emplace(request);
    } catch (const std::system_error& error) {
      throw UnreadableSource(name_ + ": " + std::strerror(error.code().value()));
    }
  }

  std::size_t read(char* buffer, std::size_t size) override {
    if (!stream_) return 0;
    const std::size_t count = stream_->read(buffer, size);
    decoded_ += count;
    if (decoded_ > decodedLimit) {
      stream_.reset();
      throw UnreadableSource(name_ + ": decompressed size exceeds the limit");
    }
    if (count > 0) return count;
    const Process::Result ending = stream_->finish();
    stream_.reset();
    if (ending.status != 0 && (ending.signaled || decoded_ == 0)) {
      std::string message = pythonStripped(unicode::decodeLossy(ending.error));
      throw UnreadableSource(name_ + ": " + (message.empty() ? "decoding failed" : message));
    }
    return 0;
  }

 private:
  std::string name_;
  std::optional<Process::OutputStream> stream_;
  std::uint64_t decoded_ = 0;
};

}  // namespace

std::optional<std::string> programFolder() {
  char* resolved = ::realpath("/proc/self/exe", nullptr);
  if (resolved == nullptr) return std::nullopt;
  std::string path(resolved);
  std::free(resolved);
  return path.substr(0, path.find_last_of('/'));
}

std::optional<DecoderCommand> zstdDecoder(const std::optional<std::string>& folder) {
  std::vector<std::string> candidates;
  if (const char* configured = std::getenv("PENDREL_UNZSTD"); configured != nullptr && *configured != '\0') {
    candidates.emplace_back(configured);
  }
  if (folder) candidates.push_back(*folder + "/PendrelUnzstd");
  const std::vector<std::string> onPath = Process::pathCandidates("zstd");
  candidates.insert(candidates.end(), onPath.begin(), onPath.end());
  for (const std::string& candidate : candidates) {
    if (!Process::isExecutableFile(candidate)) continue;
    if (lastComponent(candidate) == "zstd") return DecoderCommand{candidate, "-dcq"};
    return DecoderCommand{candidate};
  }
  return std::nullopt;
}

std::unique_ptr<ByteSource> decode(const std::string& path, const std::optional<DecoderCommand>& decoder) {
  if (!decoder) throw UnreadableSource("No zstd decoder: build the app with scripts/run.sh or install zstd");
  // A decoder would block on a named pipe planted under a compressed name.
  openFile(path);
  return std::make_unique<DecodedSource>(path, *decoder);
}

std::unique_ptr<ByteSource> open(const std::string& path) {
  if (path.ends_with(".zst") || path.ends_with(".zstd")) return decode(path, zstdDecoder());
  return std::make_unique<PlainSource>(path);
}

std::string contents(const std::string& path) {
  const auto source = open(path);
  std::string bytes;
  std::string chunk(chunkSize, '\0');
  while (const std::size_t count = source->read(chunk.data(), chunk.size())) bytes.append(chunk.data(), count);
  return bytes;
}

std::vector<std::string> lines(const std::string& path) {
  const std::string bytes = contents(path);
  std::vector<std::string> result;
  std::size_t start = 0;
  while (start < bytes.size()) {
    const std::size_t end = std::min(bytes.find('\n', start), bytes.size() - 1) + 1;
    result.push_back(bytes.substr(start, end - start));
    start = end;
  }
  return result;
}

}  // namespace pendrel::Log
