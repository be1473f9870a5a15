// SHA-1 digests of byte strings, through OpenSSL's EVP interface (for stable keys, not for security).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace pendrel::SHA1 {

using Digest = std::array<std::uint8_t, 20>;

// The digest of the bytes. Throws std::runtime_error only when the library
// cannot compute one (an unusable OpenSSL set-up).
Digest digest(std::string_view bytes);
// The digest as 40 lower-case hexadecimal digits.
std::string hex(std::string_view bytes);

}  // namespace pendrel::SHA1
