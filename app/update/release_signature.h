// ReleaseSignature: the statement a release's publisher signs and its Ed25519 check against the build's public keys.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pendrel::ReleaseSignature {

inline constexpr std::size_t signatureSize = 64;
inline constexpr std::size_t publicKeySize = 32;

// Strict standard Base64 (padding required, no white space); nothing when the text is not that.
std::optional<std::string> decodeBase64(std::string_view text);

// identifier, version, architecture and the archive's digest (64 lower-case
// hexadecimal digits), each followed by a line feed.
std::string statement(std::string_view identifier, std::string_view version, std::string_view architecture,
                      std::string_view digest);

// Whether the signature (raw bytes) is an Ed25519 signature of the statement
// by any of the public keys (base64 of the raw 32-byte keys); keys that do not
// decode are skipped.
bool verify(std::string_view statement, std::string_view signature, const std::vector<std::string>& publicKeys);

}  // namespace pendrel::ReleaseSignature
