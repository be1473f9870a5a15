// SHA-256 digests of byte strings, and the one-shot OpenSSL EVP digest and hexadecimal text that SHA-1 shares.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace pendrel {

enum class DigestAlgorithm { sha1, sha256 };

// Fills `out`, exactly the algorithm's digest size, with the digest of the
// bytes through OpenSSL's EVP interface, of the system's libcrypto opened with
// the first digest. Throws std::runtime_error only when the library cannot
// compute one (an unusable OpenSSL set-up, or no libcrypto to open).
void evpDigest(DigestAlgorithm algorithm, std::string_view bytes, std::span<std::uint8_t> out);
// Digest bytes as lower-case hexadecimal digits, two per byte.
std::string lowerHex(std::span<const std::uint8_t> bytes);

}  // namespace pendrel

namespace pendrel::SHA256 {

using Digest = std::array<std::uint8_t, 32>;

// The digest of the bytes. Throws std::runtime_error only when the library
// cannot compute one (an unusable OpenSSL set-up).
Digest digest(std::string_view bytes);
// The digest as 64 lower-case hexadecimal digits.
std::string hex(std::string_view bytes);

}  // namespace pendrel::SHA256
