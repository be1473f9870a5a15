// ReleaseSignature: Base64 through OpenSSL's block decoder, Ed25519 through EVP_DigestVerify.
#include "app/update/release_signature.h"

#include <openssl/evp.h>

#include <algorithm>
#include <memory>

namespace pendrel::ReleaseSignature {
namespace {

bool isBase64Character(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
}

struct KeyFree {
  void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
struct ContextFree {
  void operator()(EVP_MD_CTX* context) const { EVP_MD_CTX_free(context); }
};

bool verifyWith(const std::string& rawKey, std::string_view statement, std::string_view signature) {
  std::unique_ptr<EVP_PKEY, KeyFree> key(EVP_PKEY_new_raw_public_key(
      EVP_PKEY_ED25519, nullptr, reinterpret_cast<const unsigned char*>(rawKey.data()), rawKey.size()));
  std::unique_ptr<EVP_MD_CTX, ContextFree> context(EVP_MD_CTX_new());
  if (!key || !context || EVP_DigestVerifyInit(context.get(), nullptr, nullptr, nullptr, key.get()) != 1) {
    return false;
  }
  return EVP_DigestVerify(context.get(), reinterpret_cast<const unsigned char*>(signature.data()), signature.size(),
                          reinterpret_cast<const unsigned char*>(statement.data()), statement.size()) == 1;
}

}  // namespace

std::optional<std::string> decodeBase64(std::string_view text) {
  if (text.size() % 4 != 0) return std::nullopt;
  std::size_t padding = 0;
  while (padding < 2 && padding < text.size() && text[text.size() - 1 - padding] == '=') ++padding;
  if (!std::all_of(text.begin(), text.end() - static_cast<std::ptrdiff_t>(padding), isBase64Character)) {
    return std::nullopt;
  }
  std::string bytes(text.size() / 4 * 3, '\0');
  const int written = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(bytes.data()),
                                      reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
  if (written < 0 || static_cast<std::size_t>(written) != bytes.size()) return std::nullopt;
  bytes.resize(bytes.size() - padding);
  return bytes;
}

std::string statement(std::string_view identifier, std::string_view version, std::string_view architecture,
                      std::string_view digest) {
  std::string text;
  for (const std::string_view line : {identifier, version, architecture, digest}) {
    text.append(line);
    text.push_back('\n');
  }
  return text;
}

bool verify(std::string_view statement, std::string_view signature, const std::vector<std::string>& publicKeys) {
  if (signature.size() != signatureSize) return false;
  return std::any_of(publicKeys.begin(), publicKeys.end(), [&](const std::string& encoded) {
    const auto key = decodeBase64(encoded);
    return key && key->size() == publicKeySize && verifyWith(*key, statement, signature);
  });
}

}  // namespace pendrel::ReleaseSignature
