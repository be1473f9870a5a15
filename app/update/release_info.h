// Release identity: what this build is, the install folder it runs from, and the release.json that describes a copy.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pendrel::Release {

// The product every copy and every signed statement names.
inline constexpr std::string_view identifier = "com.velmorrow.pendrel";

// The version the program was built as.
const std::string& buildVersion();
// The architecture key of this build ("linux-x86_64", "linux-aarch64").
const std::string& currentArchitecture();
// The update feed's address; empty when the build was given none.
const std::string& feedAddress();
// The public keys (base64 of raw Ed25519 keys) releases are checked against; empty in an unsigned build.
const std::vector<std::string>& publicKeys();
// Whether this build updates itself: it was given both a feed address and keys.
bool selfUpdate();
// A certificate file the feed's and releases' servers are checked against
// instead of the system's; only a test build is ever given one.
const std::optional<std::string>& certificates();
// How long after start the first update check waits: 10 seconds.
std::chrono::milliseconds firstCheckDelay();

// A build configured with QUILLFEN_UPDATE_TEST_HOOKS takes the four values
// above from the environment where it sets them, so that tests can point it at
// a server of their own: QUILLFEN_TEST_UPDATE_FEED, QUILLFEN_TEST_UPDATE_KEYS,
// QUILLFEN_TEST_UPDATE_CERTIFICATES and QUILLFEN_TEST_UPDATE_FIRST_DELAY_MS.
// Every other build ignores them.

// The environment variable's value in a build with the update test hooks,
// when it is set and not empty; nothing in every other build.
std::optional<std::string> testSetting(const char* name);

// What a copy's share/quillfen/release.json says; a missing or non-string field reads as "".
struct Info {
  std::string identifier;
  std::string version;
  std::string architecture;
};

// <folder>/share/quillfen/release.json
std::string infoFile(const std::string& folder);
// The copy's release file, when it is a readable JSON object of at most 64 KiB.
std::optional<Info> info(const std::string& folder);

// The install this process runs from: the folder two above the real path of
// its executable, when that folder holds a release file; nothing when the
// program runs from a build tree or a system folder.
std::optional<std::string> currentInstall();

// The version of the running copy: its release file's, else the build's.
std::string runningVersion();

// "Quillfen/" and the running version.
std::string userAgent();

}  // namespace pendrel::Release
