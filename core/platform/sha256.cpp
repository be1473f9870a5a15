// SHA-256 on OpenSSL's one-shot EVP digest.
#include "core/platform/sha256.h"

#include <openssl/evp.h>

#include <stdexcept>

namespace pendrel {

std::string lowerHex(std::span<const std::uint8_t> bytes) {
  static constexpr char digits[] = "0123456789abcdef";
  std::string text;
  text.reserve(bytes.size() * 2);
  for (std::uint8_t byte : bytes) {
    text.push_back(digits[byte >> 4]);
    text.push_back(digits[byte & 0x0f]);
  }
  return text;
}

}  // namespace pendrel

namespace pendrel::SHA256 {

Digest digest(std::string_view bytes) {
  Digest out{};
  unsigned int length = 0;
  if (EVP_Digest(bytes.data(), bytes.size(), out.data(), &length, EVP_sha256(), nullptr) != 1 ||
      length != out.size()) {
    throw std::runtime_error("SHA-256 is not available");
  }
  return out;
}

std::string hex(std::string_view bytes) { return lowerHex(digest(bytes)); }

}  // namespace pendrel::SHA256
