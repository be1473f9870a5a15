// SHA-256, and the one-shot EVP digest and hexadecimal text that SHA-1 shares.
#include "core/platform/sha256.h"

#include <openssl/evp.h>
#include <openssl/opensslv.h>

#include <stdexcept>
#include <string>

#include "core/platform/shared_library.h"

namespace pendrel {
namespace {

static_assert(OPENSSL_VERSION_MAJOR == 3, "the soname below is OpenSSL 3's");

// Linked in, libcrypto's tables are most of what the loader relocates at every
// start (some 340 KB, each page copied), and few commands take a digest: the
// system's libcrypto is opened with the first.
struct Crypto {
  decltype(&::EVP_Digest) digest = nullptr;
  decltype(&::EVP_sha1) sha1 = nullptr;
  decltype(&::EVP_sha256) sha256 = nullptr;
  std::string failure;
};

Crypto load() {
  Crypto crypto;
  void* library = SharedLibrary::open("libcrypto.so.3", crypto.failure);
  if (!library) return crypto;
  SharedLibrary::bind(library, "EVP_Digest", crypto.digest, crypto.failure);
  SharedLibrary::bind(library, "EVP_sha1", crypto.sha1, crypto.failure);
  SharedLibrary::bind(library, "EVP_sha256", crypto.sha256, crypto.failure);
  return crypto;
}

const Crypto& crypto() {
  static const Crypto loaded = load();
  if (!loaded.failure.empty()) throw std::runtime_error("libcrypto could not be loaded: " + loaded.failure);
  return loaded;
}

}  // namespace

void evpDigest(DigestAlgorithm algorithm, std::string_view bytes, std::span<std::uint8_t> out) {
  const Crypto& functions = crypto();
  const bool sha1 = algorithm == DigestAlgorithm::sha1;
  unsigned int length = 0;
  if (functions.digest(bytes.data(), bytes.size(), out.data(), &length,
                       sha1 ? functions.sha1() : functions.sha256(), nullptr) != 1 ||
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
