// SHA-256, and the one-shot digest and hexadecimal text that SHA-1 shares.
#include "core/platform/sha256.h"

// The low-level digests are deprecated in favour of EVP, whose providers
// bring every algorithm's tables of pointers into the program: the loader
// relocates them at each start, some 90 page faults of a short command.
#define OPENSSL_SUPPRESS_DEPRECATED
#include <openssl/sha.h>

#include <stdexcept>

namespace pendrel {

namespace {

template <typename Context>
bool computed(int (*init)(Context*), int (*update)(Context*, const void*, std::size_t),
              int (*final)(unsigned char*, Context*), std::string_view bytes, std::span<std::uint8_t> out) {
  Context context;
  return init(&context) == 1 && update(&context, bytes.data(), bytes.size()) == 1 && final(out.data(), &context) == 1;
}

}  // namespace

void oneShotDigest(DigestAlgorithm algorithm, std::string_view bytes, std::span<std::uint8_t> out) {
  const bool sha1 = algorithm == DigestAlgorithm::sha1;
  const bool done = sha1 ? out.size() == SHA_DIGEST_LENGTH && computed(SHA1_Init, SHA1_Update, SHA1_Final, bytes, out)
                         : out.size() == SHA256_DIGEST_LENGTH &&
                               computed(SHA256_Init, SHA256_Update, SHA256_Final, bytes, out);
  if (!done) throw std::runtime_error(sha1 ? "SHA-1 is not available" : "SHA-256 is not available");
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
  oneShotDigest(DigestAlgorithm::sha256, bytes, out);
  return out;
}

std::string hex(std::string_view bytes) { return lowerHex(digest(bytes)); }

}  // namespace pendrel::SHA256
