// The update feed: version numbers and their order, checksums, all-or-nothing decoding and the https-only look-ups.
#include "app/update/update_feed.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pendrel {
namespace {

TEST(UpdateFeedTest, NumbersReadEachStepOfTheVersionText) {
  struct Case {
    std::string text;
    std::vector<std::int64_t> numbers;
  };
  const Case cases[] = {
      {"1.2.3", {1, 2, 3}},
      {"  1.2\t", {1, 2}},
      {"\u20031.2", {1, 2}},
      {"\n1.2", {0, 2}},
      {"vV1.4", {1, 4}},
      {"v 1.2", {0, 2}},
      {"1.2-beta.3", {1, 2}},
      {"--2.0", {2, 0}},
      {"-", {}},
      {"1..3", {1, 3}},
      {".5", {5}},
      {"1.", {1}},
      {"1.x.3", {1, 0, 3}},
      {"3rc1", {3}},
      {"1\u00b2", {0}},
      {"\u0661.2", {0, 2}},
      {"99999999999999999999.1", {0, 1}},
      {"9223372036854775807", {9223372036854775807}},
      {"", {}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(UpdateFeed::numbers(c.text), c.numbers) << c.text;
  }
}

TEST(UpdateFeedTest, IsNewerOnlyWhenTheFirstDifferingNumberIsGreater) {
  struct Case {
    std::string candidate;
    std::string reference;
    bool newer;
  };
  const Case cases[] = {
      {"1.10", "1.9", true},       {"1.9", "1.10", false},     {"1.2.1", "1.2", true},
      {"2", "1.99.99", true},      {"1.2", "1.2.0", false},    {"1.2.0", "1.2", false},
      {"v1.3", "1.3", false},      {"V1.4", "1.3.9", true},    {"2.0-beta", "2.0", false},
      {"2.0", "2.0-beta", false},  {"1..3", "1.2.9", true},    {" 1.3 ", "1.3", false},
      {"\n1.3", "0.9", false},     {"", "0", false},           {"0.0.1", "", true},
      {"1\u00b2", "0", false},     {"v 1.2", "1.0", false},    {"99.0.0", "0.4.10", true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(UpdateFeed::isNewer(c.candidate, c.reference), c.newer) << c.candidate << " vs " << c.reference;
  }
}

TEST(UpdateFeedTest, ChecksumsAreSixtyFourHexDigitsTrimmedAndLowerCased) {
  const std::string digits(64, 'a');
  struct Case {
    std::string entry;
    std::optional<std::string> checksum;
  };
  const Case cases[] = {
      {digits, digits},
      {" " + std::string(64, 'A'), std::string(64, 'a')},
      {"\t" + digits + " ", digits},
      {digits + "\n", std::nullopt},
      {std::string(63, 'a'), std::nullopt},
      {std::string(65, 'a'), std::nullopt},
      {std::string(63, 'a') + "g", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& c : cases) {
    UpdateFeed feed;
    feed.sha256 = std::map<std::string, std::string>{{"linux-x86_64", c.entry}};
    EXPECT_EQ(feed.checksum("linux-x86_64"), c.checksum) << c.entry;
    EXPECT_EQ(feed.checksum("linux-aarch64"), std::nullopt);
  }
}

TEST(UpdateFeedTest, DecodingIsAllOrNothing) {
  struct Case {
    std::string document;
    bool decodes;
  };
  const Case cases[] = {
      {R"({"version": "1.2.0"})", true},
      {R"({"version": "1.2.0", "released": null, "notes": null, "page": null, "downloads": null,
           "sha256": null, "signatures": null, "extra": [1, 2]})", true},
      {R"({"version": 1.2})", false},
      {R"({"notes": "no version"})", false},
      {R"({"version": "1", "notes": 5})", false},
      {R"({"version": "1", "downloads": {"linux-x86_64": 5}})", false},
      {R"({"version": "1", "downloads": ["https://a.example/x"]})", false},
      {R"({"version": "1", "page": "https://exa mple.com/"})", false},
      {R"({"version": "1", "downloads": {"linux-x86_64": "https://[bad/"}})", false},
      {R"({"version": "1", "sha256": {"linux-x86_64": null}})", false},
      {R"(["version", "1"])", false},
      {"not json", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(UpdateFeed::decode(c.document).has_value(), c.decodes) << c.document;
  }
}

TEST(UpdateFeedTest, DecodingKeepsEveryField) {
  const auto feed = UpdateFeed::decode(R"({"version": "2.0", "released": "today", "notes": "Faster.",
      "page": "https://quillfen.example/2.0", "downloads": {"linux-x86_64": "https://quillfen.example/q.tar.gz"},
      "sha256": {"linux-x86_64": "ab"}, "signatures": {"linux-x86_64": "AAAA"}})");
  ASSERT_TRUE(feed);
  UpdateFeed expected;
  expected.version = "2.0";
  expected.released = "today";
  expected.notes = "Faster.";
  expected.page = "https://quillfen.example/2.0";
  expected.downloads = std::map<std::string, std::string>{{"linux-x86_64", "https://quillfen.example/q.tar.gz"}};
  expected.sha256 = std::map<std::string, std::string>{{"linux-x86_64", "ab"}};
  expected.signatures = std::map<std::string, std::string>{{"linux-x86_64", "AAAA"}};
  EXPECT_EQ(*feed, expected);
}

TEST(UpdateFeedTest, TheInstallerNeedsHttpsAChecksumAndASignature) {
  const std::string digest(64, 'c');
  const std::string signature = std::string(86, 'A') + "==";  // 64 bytes of Base64
  const std::string archive = "https://quillfen.example/q.tar.gz";
  struct Case {
    const char* name;
    std::optional<std::string> download;
    std::optional<std::string> checksum;
    std::optional<std::string> signature;
    std::optional<std::string> page;
    std::optional<std::string> installer;
    std::optional<std::string> manual;
  };
  const Case cases[] = {
      {"complete", archive, digest, signature, std::nullopt, archive, archive},
      {"no checksum", archive, std::nullopt, signature, std::nullopt, std::nullopt, archive},
      {"bad checksum", archive, "12", signature, std::nullopt, std::nullopt, archive},
      {"no signature", archive, digest, std::nullopt, std::nullopt, std::nullopt, archive},
      {"short signature", archive, digest, "AAAA", std::nullopt, std::nullopt, archive},
      {"plain http", "http://quillfen.example/q.tar.gz", digest, signature, "https://quillfen.example/",
       std::nullopt, "https://quillfen.example/"},
      {"a file", "file:///etc/passwd", digest, signature, std::nullopt, std::nullopt, std::nullopt},
      {"only a page", std::nullopt, digest, signature, "https://quillfen.example/", std::nullopt,
       "https://quillfen.example/"},
      {"a page that isn't https", std::nullopt, std::nullopt, std::nullopt, "ftp://quillfen.example/", std::nullopt,
       std::nullopt},
  };
  for (const auto& c : cases) {
    UpdateFeed feed;
    feed.version = "2.0";
    feed.page = c.page;
    const auto entry = [](const std::optional<std::string>& value) {
      return value ? std::optional(std::map<std::string, std::string>{{"linux-x86_64", *value}}) : std::nullopt;
    };
    feed.downloads = entry(c.download);
    feed.sha256 = entry(c.checksum);
    feed.signatures = entry(c.signature);
    EXPECT_EQ(feed.installer("linux-x86_64"), c.installer) << c.name;
    EXPECT_EQ(feed.download("linux-x86_64"), c.manual) << c.name;
    EXPECT_EQ(feed.installer("linux-aarch64"), std::nullopt) << c.name;
  }
}

}  // namespace
}  // namespace pendrel
