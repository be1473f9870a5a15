// SHA-256 digests of byte strings, through OpenSSL's EVP interface.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace pendrel {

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
