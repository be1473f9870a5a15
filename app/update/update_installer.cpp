// UpdateInstaller: the replacement checks, the staging paths and the preparation of a release beside the install.
#include "app/update/update_installer.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <system_error>

#include "app/update/release_info.h"
#include "app/update/release_signature.h"
#include "core/platform/files.h"
#include "core/platform/sha256.h"
#include "core/platform/unicode.h"

namespace pendrel::UpdateInstaller {
namespace {

namespace fs = std::filesystem;

const std::string kUnsigned = "This copy isn't signed for automatic updates.";
const std::string kReadOnly =
    "Quillfen is running from the installer or a read-only location. Unpack it into a folder you own first, then it "
    "can update itself.";
const std::string kArchiveName = "Update.tar.gz";

std::string nameOf(const std::string& install) { return fs::path(install).filename().string(); }

bool isRegularFile(const std::string& path) {
  struct stat status {};
  return ::lstat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

// The signature check of an archive whose digest is known; an unsigned build trusts nothing.
void verifyArchive(const UpdateFeed& feed, const RunningCopy& running, const std::string& digest) {
  if (running.publicKeys.empty()) throw Failure(Failure::Kind::signature, "This copy isn't signed.");
  const auto signature = feed.signature(running.architecture);
  const std::string statement =
      ReleaseSignature::statement(Release::identifier, feed.version, running.architecture, digest);
  if (!signature || !ReleaseSignature::verify(statement, *signature, running.publicKeys)) {
    throw Failure(Failure::Kind::signature, "Its signature doesn't match Quillfen's signing key.");
  }
}

// A kept archive that still proves itself: the digest the feed gives and a valid signature.
bool isGenuine(const UpdateFeed& feed, const RunningCopy& running, const std::string& archive) {
  if (!isRegularFile(archive)) return false;
  try {
    const std::string digest = sha256(archive);
    if (digest != feed.checksum(running.architecture)) return false;
    verifyArchive(feed, running, digest);
    return true;
  } catch (const Failure&) {
    return false;
  } catch (const std::system_error&) {
    return false;
  }
}

}  // namespace

std::optional<bool> FileSystemProbe::readOnlyVolume(const std::string& path) const {
  struct statvfs volume {};
  if (::statvfs(path.c_str(), &volume) != 0) return std::nullopt;
  return (volume.f_flag & ST_RDONLY) != 0;
}

bool FileSystemProbe::exists(const std::string& path) const {
  struct stat status {};
  return ::lstat(path.c_str(), &status) == 0;
}

std::optional<std::string> FileSystemProbe::environment(const char* name) const {
  const char* value = std::getenv(name);
  if (value == nullptr || *value == '\0') return std::nullopt;
  return std::string(value);
}

bool FileSystemProbe::writable(const std::string& path) const {
  return ::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) == 0;
}

std::optional<uid_t> FileSystemProbe::owner(const std::string& path) const {
  struct stat status {};
  if (::stat(path.c_str(), &status) != 0) return std::nullopt;
  return status.st_uid;
}

uid_t FileSystemProbe::effectiveUser() const { return ::geteuid(); }

std::optional<RunningCopy> RunningCopy::current() {
  const auto install = Release::currentInstall();
  if (!install) return std::nullopt;
  return RunningCopy{*install, Release::runningVersion(), Release::currentArchitecture(), Release::publicKeys()};
}

std::optional<std::string> replacementProblem(const std::optional<std::string>& install,
                                              const std::vector<std::string>& publicKeys,
                                              const FileSystemProbe& probe) {
  if (!install || publicKeys.empty()) return kUnsigned;
  if (probe.readOnlyVolume(*install).value_or(false)) return kReadOnly;
  // Images, sandboxes and snaps run from a copy that a swap could not replace.
  if (probe.environment("APPIMAGE") || probe.exists("/.flatpak-info") || install->rfind("/snap/", 0) == 0) {
    return kReadOnly;
  }
  const std::string parent = fs::path(*install).parent_path().string();
  // Root may write anywhere, and another account's copy is not this account's to replace.
  const uid_t user = probe.effectiveUser();
  if (user != 0 && probe.writable(parent) && probe.writable(*install) && probe.owner(*install) == user) {
    return std::nullopt;
  }
  return "Quillfen can't replace itself in " + parent + " because that folder isn't writable for your account.";
}

std::string safeName(std::string_view version) {
  std::string name;
  for (const auto character : unicode::graphemes(version)) {
    if (character == "." || character == "-" || unicode::isLetterCharacter(character) ||
        unicode::isNumberCharacter(character)) {
      name.append(character);
    }
  }
  // "." and ".." would name the staging root or the install's own folder.
  return name.find_first_not_of('.') == std::string::npos ? "next" : name;
}

std::string stagingRoot(const std::string& install) {
  std::string name = ".";
  name.append(nameOf(install)).append("-update");
  return (fs::path(install).parent_path() / name).string();
}

std::string versionFolder(const std::string& install, std::string_view version) {
  return stagingRoot(install) + "/" + safeName(version);
}

std::string sha256(const std::string& path) {
  const Descriptor file = openRegularFile(path);
  struct stat status {};
  if (::fstat(file.get(), &status) != 0) throw std::system_error(errno, std::generic_category(), path);
  const auto size = static_cast<std::size_t>(status.st_size);
  if (size == 0) return SHA256::hex("");
  void* mapped = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, file.get(), 0);
  if (mapped == MAP_FAILED) throw std::system_error(errno, std::generic_category(), path);
  ::madvise(mapped, size, MADV_SEQUENTIAL);
  std::string digest;
  try {
    digest = SHA256::hex(std::string_view(static_cast<const char*>(mapped), size));
  } catch (...) {
    ::munmap(mapped, size);
    throw;
  }
  ::munmap(mapped, size);
  return digest;
}

void removeTree(const std::string& path, std::string_view name) {
  const fs::path tree(path);
  if (!tree.is_absolute() || tree.filename() != name || tree.lexically_normal() != tree) {
    throw std::invalid_argument("Refusing to remove " + path);
  }
  fs::remove_all(tree);
}

std::string prepare(const UpdateFeed& feed, const RunningCopy& running, const Progress& progress,
                    const Transfer& transfer) {
  const auto address = feed.installer(running.architecture);
  if (!address) {
    throw Failure(Failure::Kind::download, "There's no installer for this computer in the update feed.");
  }
  const std::string root = stagingRoot(running.install);
  const std::string folder = versionFolder(running.install, feed.version);
  const std::string archive = folder + "/" + kArchiveName;
  const std::string staged = folder + "/" + nameOf(running.install);
  const std::string unpack = folder + "/unpack";

  if (isGenuine(feed, running, archive)) {
    if (progress) progress(1);
  } else {
    try {
      removeTree(root, fs::path(root).filename().string());
    } catch (const fs::filesystem_error&) {
      // What could not be removed is replaced below or reported when it is in the way.
    }
    createPrivateFolders(folder);
    download(*address, archive, transfer, progress);
    const std::string digest = sha256(archive);
    if (digest != feed.checksum(running.architecture)) throw Failure(Failure::Kind::checksum);
    verifyArchive(feed, running, digest);
  }
  unpackCopy(archive, unpack, staged, running.architecture);
  check(staged, feed.version, running);
  return staged;
}

void check(const std::string& staged, const std::string& feedVersion, const RunningCopy& running) {
  if (running.publicKeys.empty()) throw Failure(Failure::Kind::signature, "This copy isn't signed.");
  const auto release = Release::info(staged);
  const std::string version = release ? release->version : std::string();
  if (version != feedVersion) {
    throw Failure(Failure::Kind::version,
                  "The download contains version " + version + ", not " + feedVersion + ".");
  }
  if (!UpdateFeed::isNewer(version, running.version)) {
    throw Failure(Failure::Kind::version, "Version " + version + " isn't newer than " + running.version + ".");
  }
}

}  // namespace pendrel::UpdateInstaller
