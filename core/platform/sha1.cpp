// SHA-1 through the shared one-shot EVP digest.
#include "core/platform/sha1.h"

#include "core/platform/sha256.h"

namespace pendrel::SHA1 {

Digest digest(std::string_view bytes) {
  Digest out{};
  evpDigest(DigestAlgorithm::sha1, bytes, out);
  return out;
}

std::string hex(std::string_view bytes) { return lowerHex(digest(bytes)); }

}  // namespace pendrel::SHA1
