// UpdateInstaller::unpackCopy: a size check on tar's listing, /bin/tar into a private folder, a walk that refuses what a release never holds, and the pick of the copy.
#include <sys/stat.h>

#include <algorithm>
#include <charconv>
#include <cstring>
#include <filesystem>
#include <limits>
#include <string_view>
#include <system_error>

#include "app/update/release_info.h"
#include "app/update/update_installer.h"
#include "core/platform/files.h"
#include "core/platform/process.h"

namespace pendrel::UpdateInstaller {
namespace {

namespace fs = std::filesystem;

Failure image(const std::string& detail) { return Failure(Failure::Kind::image, detail); }

const std::string kTar = "/bin/tar";
constexpr std::uint64_t kBlock = 4096;
// Enough of a listing line for its size, which comes third, after the mode and "uid/gid".
constexpr std::size_t kLineHead = 256;

std::string sizeText(std::uint64_t bytes) {
  constexpr std::uint64_t gib = std::uint64_t{1} << 30;
  return bytes % gib == 0 ? std::to_string(bytes / gib) + " GiB" : std::to_string(bytes >> 20) + " MiB";
}

// The blocks one line of tar's verbose listing takes: its size field rounded up, and one block at least (folders,
// links and devices, whose field holds no size, take a place on disk too).
std::uint64_t listedBlocks(std::string_view line) {
  std::size_t at = 0;
  for (int field = 0; field < 2 && at != std::string_view::npos; ++field) {
    at = line.find_first_not_of(' ', at);
    if (at != std::string_view::npos) at = line.find(' ', at);
  }
  if (at != std::string_view::npos) at = line.find_first_not_of(' ', at);
  std::uint64_t size = 0;
  if (at != std::string_view::npos) {
    const auto [end, error] = std::from_chars(line.data() + at, line.data() + line.size(), size);
    if (error == std::errc::result_out_of_range) size = std::numeric_limits<std::uint64_t>::max();
  }
  return std::max<std::uint64_t>(1, size / kBlock + (size % kBlock != 0 ? 1 : 0));
}

// Adds up tar's own listing of the archive as it arrives, so that what tar would write is known before it writes
// anything; names are escaped in the listing, so each entry is one line.
void checkSize(const std::string& archive, std::uint64_t limit) {
  Process::Request request;
  request.program = kTar;
  request.arguments = {"-t", "-v", "-z", "--numeric-owner", "--quoting-style=escape", "-f", archive};
  request.errorLimit = 1 << 16;
  try {
    Process::OutputStream listing(request);
    std::uint64_t blocks = 0;
    std::string line;
    const auto count = [&] {
      blocks += listedBlocks(line);
      line.clear();
      if (blocks > limit / kBlock) throw image("It would unpack to more than " + sizeText(limit) + ".");
    };
    char buffer[1 << 16];
    while (const std::size_t received = listing.read(buffer, sizeof buffer)) {
      for (const char byte : std::string_view(buffer, received)) {
        if (byte == '\n') {
          count();
        } else if (line.size() < kLineHead) {
          line.push_back(byte);
        }
      }
    }
    if (!line.empty()) count();
    const Process::Result result = listing.finish();
    if (result.status != 0) throw image(toolText(kTar, result.error));
  } catch (const std::system_error& error) {
    throw image(error.what());
  }
}

bool isInside(const fs::path& path, const fs::path& root) {
  const auto relative = path.lexically_relative(root);
  return !relative.empty() && *relative.begin() != "..";
}

// Only files, folders and links that stay inside the tree; no set-id bits survive.
void checkTree(const fs::path& root) {
  const fs::path realRoot = fs::canonical(root);
  for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it) {
    const fs::path& path = it->path();
    struct stat status {};
    if (::lstat(path.c_str(), &status) != 0) throw image(std::strerror(errno));
    const std::string name = path.lexically_relative(root).string();
    const std::string refused = "It holds " + name + ", which isn't a file, a folder or a link inside it.";
    if (S_ISLNK(status.st_mode)) {
      std::error_code error;
      const fs::path target = fs::read_symlink(path, error);
      // Where the link leads, through any links on the way; a part that does not exist is taken as written.
      const fs::path resolved = error ? fs::path() : fs::weakly_canonical(path.parent_path() / target, error);
      if (error || target.is_absolute() || !isInside(resolved, realRoot)) throw image(refused);
    } else if (S_ISREG(status.st_mode) || S_ISDIR(status.st_mode)) {
      if ((status.st_mode & (S_ISUID | S_ISGID)) != 0 &&
          ::chmod(path.c_str(), status.st_mode & 07777 & ~(S_ISUID | S_ISGID)) != 0) {
        throw image(std::strerror(errno));
      }
    } else {
      throw image(refused);
    }
  }
}

// The first top folder, by name, whose release file names this product.
fs::path findCopy(const fs::path& root) {
  std::vector<fs::path> folders;
  for (const auto& entry : fs::directory_iterator(root)) {
    if (entry.is_directory() && !entry.is_symlink()) folders.push_back(entry.path());
  }
  std::sort(folders.begin(), folders.end());
  for (const auto& folder : folders) {
    const auto release = Release::info(folder.string());
    if (release && release->identifier == Release::identifier) return folder;
  }
  throw image("It doesn't contain Quillfen.");
}

}  // namespace

void unpackCopy(const std::string& archive, const std::string& unpack, const std::string& staged,
                const std::string& architecture, std::uint64_t limit) {
  checkSize(archive, limit);
  removeTree(unpack, "unpack");
  createPrivateFolders(unpack);
  try {
    run(kTar, {"-x", "-z", "--no-same-owner", "-f", archive, "-C", unpack});
  } catch (const ToolError& error) {
    throw image(error.what());
  } catch (const std::system_error& error) {
    throw image(error.what());
  }
  try {
    checkTree(unpack);
    const fs::path copy = findCopy(unpack);
    const auto release = Release::info(copy.string());
    if (release->architecture != architecture) {
      throw image("It's built for " + release->architecture + ", not " + architecture + ".");
    }
    if (!Process::isExecutableFile((copy / "bin" / "Quillfen").string())) throw image("It doesn't contain Quillfen.");
    removeTree(staged, fs::path(staged).filename().string());
    fs::rename(copy, staged);
    removeTree(unpack, "unpack");
  } catch (const fs::filesystem_error& error) {
    throw image(error.code().message());
  }
}

}  // namespace pendrel::UpdateInstaller
