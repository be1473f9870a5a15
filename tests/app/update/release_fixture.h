// Release fixtures: an Ed25519 key pair made with openssl, copies of Quillfen, their archives and signed feeds.
#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/update/release_info.h"
#include "app/update/release_signature.h"
#include "app/update/update_installer.h"
#include "core/engine/base/base64.h"
#include "core/engine/base/json.h"
#include "tests/support/run_program.h"
#include "tests/support/temp_folder.h"

namespace pendrel::test {

inline std::string readBytes(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), {});
}

inline void mustRun(const std::vector<std::string>& argv) {
  const ProgramRun run = runProgram(argv);
  if (run.status != 0) throw std::runtime_error(argv.front() + " failed: " + run.err);
}

// Modes do not stop root, so a test run as root gives its tree to nobody and runs the program it tries as nobody.
inline constexpr uid_t nobody = 65534;

// Gives the folder and everything in it to nobody when this process is root.
inline void handOver(const std::string& folder) {
  if (::geteuid() != 0) return;
  ::lchown(folder.c_str(), nobody, nobody);
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
    ::lchown(entry.path().c_str(), nobody, nobody);
  }
}

// The words that put a command in nobody's hands when this process is root; none otherwise.
inline std::vector<std::string> unprivileged() {
  if (::geteuid() != 0) return {};
  return {"/usr/bin/setpriv", "--reuid=65534", "--regid=65534", "--clear-groups", "--"};
}

// A throw-away signing key: the private key's PEM file and the public key as the build lists it.
struct SigningKey {
  std::string privateKey;
  std::string publicKey;

  explicit SigningKey(const std::string& folder) : privateKey(folder + "/release-key.pem") {
    mustRun({"openssl", "genpkey", "-algorithm", "ed25519", "-out", privateKey});
    const std::string der = folder + "/release-key.der";
    mustRun({"openssl", "pkey", "-in", privateKey, "-pubout", "-outform", "DER", "-out", der});
    // The raw key is the last 32 bytes of its DER form.
    const std::string bytes = readBytes(der);
    publicKey = base64(bytes.substr(bytes.size() - ReleaseSignature::publicKeySize));
  }

  // The raw Ed25519 signature of the text.
  std::string sign(const std::string& text, const std::string& folder) const {
    const std::string input = folder + "/statement.txt";
    const std::string output = folder + "/statement.sig";
    std::ofstream(input, std::ios::binary) << text;
    mustRun({"openssl", "pkeyutl", "-sign", "-rawin", "-inkey", privateKey, "-in", input, "-out", output});
    return readBytes(output);
  }
};

inline std::string releaseJSON(const std::string& identifier, const std::string& version,
                               const std::string& architecture) {
  return JSON::object({{"identifier", identifier}, {"version", version}, {"architecture", architecture}})
      .pythonText();
}

// A copy of Quillfen at folder/name: bin/Quillfen (a shell script) and its release file.
inline void makeCopy(const TempFolder& temp, const std::string& path, const std::string& version,
                     const std::string& identifier = std::string(Release::identifier),
                     const std::string& architecture = Release::currentArchitecture()) {
  const std::string relative = std::filesystem::path(path).lexically_relative(temp.path()).string();
  temp.write(relative + "/bin/Quillfen", "#!/bin/sh\necho " + version + "\n", 0755);
  temp.write(relative + "/share/quillfen/release.json", releaseJSON(identifier, version, architecture));
}

// A .tar.gz of the folder's entries (not of the folder itself), with tar's extra arguments.
inline void makeArchive(const std::string& folder, const std::string& archive,
                        const std::vector<std::string>& extra = {}) {
  std::vector<std::string> argv = {"tar", "-c", "-z", "-f", archive, "-C", folder};
  argv.insert(argv.end(), extra.begin(), extra.end());
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    names.push_back(entry.path().filename().string());
  }
  argv.insert(argv.end(), names.begin(), names.end());
  mustRun(argv);
}

// A feed announcing the archive at `address` for this build's architecture, with its digest and signature.
inline std::string signedFeed(const SigningKey& key, const std::string& folder, const std::string& version,
                              const std::string& archive, const std::string& address) {
  const std::string architecture = Release::currentArchitecture();
  const std::string digest = UpdateInstaller::sha256(archive);
  const std::string signature =
      key.sign(ReleaseSignature::statement(Release::identifier, version, architecture, digest), folder);
  return JSON::object({{"version", version},
                       {"downloads", JSON::object({{architecture, address}})},
                       {"sha256", JSON::object({{architecture, digest}})},
                       {"signatures", JSON::object({{architecture, base64(signature)}})}})
      .pythonText();
}

}  // namespace pendrel::test
