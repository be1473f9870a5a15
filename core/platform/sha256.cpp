// SHA-256, and the one-shot EVP digest and hexadecimal text that SHA-1 shares.
#include "core/platform/sha256.h"

#include <openssl/evp.h>

#include <stdexcept>

namespace pendrel {

void evpDigest(DigestAlgorithm algorithm, std::string_view bytes, std::span<std::uint8_t> out) {
  const bool sha1 = algorithm == DigestAlgorithm::sha1;
  unsigned int length = 0;
  if (EVP_Digest(bytes.data(), bytes.size(), out.data(), &length, sha1 ? EVP_sha1() : EVP_sha256(), nullptr) != 1 ||
      length != out.size()) {
    throw std::runtime_error(sha1 ? "SHA-1 is not available" : "SHA-256 is not available");
  }
}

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
  evpDigest(DigestAlgorithm::sha256, bytes, out);
  return out;
}

std::string hex(std::string_view bytes) { return lowerHex(digest(bytes)); }

}  // namespace pendrel::SHA256
