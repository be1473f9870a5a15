// SHA-1 on OpenSSL's one-shot EVP digest.
#include "core/platform/sha1.h"

#include <openssl/evp.h>

#include <stdexcept>

#include "core/platform/sha256.h"

namespace pendrel::SHA1 {

Digest digest(std::string_view bytes) {
  Digest out{};
  unsigned int length = 0;
  if (EVP_Digest(bytes.data(), bytes.size(), out.data(), &length, EVP_sha1(), nullptr) != 1 ||
      length != out.size()) {
    throw std::runtime_error("SHA-1 is not available");
  }
  return out;
}

std::string hex(std::string_view bytes) { return lowerHex(digest(bytes)); }

}  // namespace pendrel::SHA1
