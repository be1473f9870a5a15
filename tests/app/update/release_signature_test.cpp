// Release signatures: strict Base64, the signed statement, and Ed25519 checks against one or more keys.
#include "app/update/release_signature.h"

#include <gtest/gtest.h>

#include <regex>

#include "core/engine/base/base64.h"
#include "core/platform/sha256.h"
#include "tests/app/update/release_fixture.h"

namespace pendrel {
namespace {

TEST(ReleaseSignatureTest, Base64DecodesOnlyPaddedStandardText) {
  struct Case {
    std::string text;
    std::optional<std::string> bytes;
  };
  const Case cases[] = {
      {"", std::string()},       {"YQ==", "a"},          {"YWI=", "ab"},         {"YWJj", "abc"},
      {"YQ", std::nullopt},      {"YQ=", std::nullopt},  {"Y===", std::nullopt}, {"YW Jj", std::nullopt},
      {"YW-j", std::nullopt},    {"=YWJ", std::nullopt}, {"YWJj\n", std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ReleaseSignature::decodeBase64(c.text), c.bytes) << c.text;
  }
}

TEST(ReleaseSignatureTest, TheStatementIsFourLines) {
  EXPECT_EQ(ReleaseSignature::statement("com.velmorrow.pendrel", "2.0", "linux-x86_64", "ab"),
            "com.velmorrow.pendrel\n2.0\nlinux-x86_64\nab\n");
}

TEST(ReleaseSignatureTest, ASignatureCountsOnlyForItsExactStatementAndAListedKey) {
  test::TempFolder temp;
  const test::SigningKey key(temp.path());
  std::filesystem::create_directories(temp / "other");
  const test::SigningKey other(temp / "other");
  const std::string digest(64, 'e');
  const std::string statement = ReleaseSignature::statement(Release::identifier, "2.0", "linux-x86_64", digest);
  const std::string signature = key.sign(statement, temp.path());
  ASSERT_EQ(signature.size(), ReleaseSignature::signatureSize);
  std::string damaged = signature;
  damaged[10] ^= 1;
  struct Case {
    const char* name;
    std::string statement;
    std::string signature;
    std::vector<std::string> keys;
    bool valid;
  };
  const Case cases[] = {
      {"its key", statement, signature, {key.publicKey}, true},
      {"one of several keys", statement, signature, {"not base64", other.publicKey, key.publicKey}, true},
      {"another key", statement, signature, {other.publicKey}, false},
      {"no key", statement, signature, {}, false},
      {"another version",
       ReleaseSignature::statement(Release::identifier, "2.1", "linux-x86_64", digest), signature, {key.publicKey},
       false},
      {"another architecture",
       ReleaseSignature::statement(Release::identifier, "2.0", "linux-aarch64", digest), signature, {key.publicKey},
       false},
      {"another product", ReleaseSignature::statement("com.example.other", "2.0", "linux-x86_64", digest), signature,
       {key.publicKey}, false},
      {"a damaged signature", statement, damaged, {key.publicKey}, false},
      {"a cut signature", statement, signature.substr(0, 63), {key.publicKey}, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ReleaseSignature::verify(c.statement, c.signature, c.keys), c.valid) << c.name;
  }
}

TEST(ReleaseSignatureTest, TheSigningScriptWritesWhatACopyAccepts) {
  test::TempFolder temp;
  const test::SigningKey key(temp.path());
  const std::string archive = temp.write("Quillfen-2.0-linux-x86_64.tar.gz", "archive bytes");
  const test::ProgramRun run = test::runProgram({std::string(PENDREL_FIXTURES_DIR) + "/../../scripts/sign-release.sh",
                                                 key.privateKey, archive, "2.0", "linux-x86_64"});
  ASSERT_EQ(run.status, 0) << run.err;
  const std::regex line(R"re(sha256: "linux-x86_64": "([0-9a-f]{64})"\nsignatures: "linux-x86_64": "([^"]+)"\n)re"
                        R"re(public key: (\S+)\n)re");
  std::smatch match;
  ASSERT_TRUE(std::regex_match(run.out, match, line)) << run.out;
  EXPECT_EQ(match[1], SHA256::hex("archive bytes"));
  EXPECT_EQ(match[3], key.publicKey);
  const auto signature = ReleaseSignature::decodeBase64(match[2].str());
  ASSERT_TRUE(signature);
  EXPECT_TRUE(ReleaseSignature::verify(
      ReleaseSignature::statement(Release::identifier, "2.0", "linux-x86_64", match[1].str()), *signature,
      {key.publicKey}));
}

}  // namespace
}  // namespace pendrel
