// PendrelUnzstd: decompresses one zstd file, frame after frame, to standard output.
#include <fcntl.h>
#include <malloc.h>
#include <unistd.h>
#include <zstd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <system_error>

#include "core/platform/files.h"

namespace pendrel {
namespace {

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
struct BufferFree {
  void operator()(void* buffer) const { std::free(buffer); }
};
struct ContextFree {
  void operator()(ZSTD_DCtx* context) const { ZSTD_freeDCtx(context); }
};

using File = std::unique_ptr<std::FILE, FileCloser>;
using Buffer = std::unique_ptr<void, BufferFree>;
using Context = std::unique_ptr<ZSTD_DCtx, ContextFree>;

// Streams every frame of `file` to standard output. The decoder itself says
// when the input is complete: its last result is 0 only once every frame has
// been decoded and flushed.
int decompress(const char* path, std::FILE* file, void* in, std::size_t inSize, void* out,
               std::size_t outSize, ZSTD_DCtx* context) {
  std::size_t last = 0;
  std::size_t read;
  while ((read = std::fread(in, 1, inSize, file)) > 0) {
    ZSTD_inBuffer input{in, read, 0};
    while (input.pos < input.size) {
      ZSTD_outBuffer output{out, outSize, 0};
      const std::size_t result = ZSTD_decompressStream(context, &output, &input);
      if (ZSTD_isError(result)) {
        std::fprintf(stderr, "%s: not a valid zstd file\n", path);
        return 1;
      }
      if (std::fwrite(out, 1, output.pos, stdout) != output.pos) return 1;
      last = result;
    }
  }
  if (std::ferror(file) || last != 0) {
    std::fprintf(stderr, "%s: incomplete zstd file\n", path);
    return 1;
  }
  return 0;
}

// The few large buffers (the decoder's window, the stream buffers) come from
// the heap instead of mappings of their own, and the heap is not trimmed:
// unmapping them at the end flushes address translations, which costs more
// than decoding a small file when an import runs several decoders at once.
void keepBuffersInHeap() {
  mallopt(M_MMAP_THRESHOLD, 32 << 20);
  mallopt(M_TRIM_THRESHOLD, 64 << 20);
}

int run(int argc, char** argv) {
  keepBuffersInHeap();
  if (argc != 2) {
    std::fputs("usage: PendrelUnzstd FILE\n", stderr);
    return 2;
  }
  // A reader that closes early makes the next write fail (status 1) instead
  // of ending the program by a signal.
  std::signal(SIGPIPE, SIG_IGN);
  const char* path = argv[1];
  // A named pipe or device would block or never end: only a regular file opens.
  File file;
  try {
    Descriptor descriptor = openRegularFile(path);
    file.reset(fdopen(descriptor.get(), "rb"));
    if (!file) throw std::system_error(errno, std::generic_category(), path);
    descriptor.release();
  } catch (const std::system_error& error) {
    std::fprintf(stderr, "%s: %s\n", path, std::strerror(error.code().value()));
    return 1;
  }
  // When standard output is a pipe, a larger one lets decoding run ahead of
  // the reader instead of stopping at every chunk; elsewhere this is a no-op.
  fcntl(STDOUT_FILENO, F_SETPIPE_SZ, 1 << 20);
  const std::size_t inSize = ZSTD_DStreamInSize();
  const std::size_t outSize = ZSTD_DStreamOutSize();
  Buffer in(std::malloc(inSize));
  Buffer out(std::malloc(outSize));
  Context context(ZSTD_createDCtx());
  if (!in || !out || !context) {
    std::fputs("out of memory\n", stderr);
    return 1;
  }
  const int status = decompress(path, file.get(), in.get(), inSize, out.get(), outSize, context.get());
  // Bytes still buffered for standard output count as decoded output: a
  // failure to hand them over is a short write like any other.
  if (std::fflush(stdout) != 0) return 1;
  return status;
}

}  // namespace
}  // namespace pendrel

int main(int argc, char** argv) { return pendrel::run(argc, argv); }
