// Splitting URL texts into scheme, network location and path, with host and port.
#include "core/tracking/url_parts.h"

#include <gtest/gtest.h>

namespace pendrel {
namespace {

TEST(URLPartsTest, SplitsSchemeNetworkLocationAndPath) {
  struct Case {
    std::string text;
    URLParts parts;
  };
  auto parts = [](std::string scheme, std::string netloc, std::string path, bool hasNetloc) {
    URLParts p;
    p.scheme = std::move(scheme);
    p.netloc = std::move(netloc);
    p.path = std::move(path);
    p.hasNetloc = hasNetloc;
    return p;
  };
  const Case cases[] = {
      {"HTTPS://Shop.TEST:443/Docs/?q=1#top", parts("https", "Shop.TEST:443", "/Docs/", true)},
      {"//[::1]:8080/x", parts("", "[::1]:8080", "/x", true)},
      {"2024:notes", parts("2024", "", "notes", false)},  // the first character need not be a letter
      {"a+b-c.d://h/p", parts("a+b-c.d", "h", "/p", true)},
      {":path", parts("", "", ":path", false)},             // an empty scheme is no scheme
      {"shop test:80/x", parts("", "", "shop test:80/x", false)},
      {"mailto:someone@shop.test", parts("mailto", "", "someone@shop.test", false)},
      {"https://shop.test#frag/x", parts("https", "shop.test", "", true)},
      {"https://shop.test?x=1/y", parts("https", "shop.test", "", true)},
      {"https:/shop.test/x", parts("https", "", "/shop.test/x", false)},
      {"", parts("", "", "", false)},
  };
  for (const auto& c : cases) EXPECT_EQ(URLParts(c.text), c.parts) << c.text;
}

TEST(URLPartsTest, DerivesHostPortBracketsAndUser) {
  struct Case {
    std::string text;
    std::optional<std::string> hostname;
    std::optional<std::string> port;
    bool validBrackets;
    bool hasUser;
  };
  const Case cases[] = {
      {"https://Shop.TEST:443/", "shop.test", "443", true, false},
      {"//[::1]:8080/x", "::1", "8080", true, false},
      {"//[::1]", "::1", std::nullopt, true, false},
      {"//[::1]x:80", "::1", std::nullopt, true, false},  // the port must follow the bracket
      {"//[::1]:", "::1", "", true, false},
      {"//[::1", "[", ":1", false, false},                // unbalanced: the colon rule applies
      {"//::1]", std::nullopt, ":1]", false, false},
      {"//shop.test:", "shop.test", "", true, false},
      {"//shop.test:x:y", "shop.test", "x:y", true, false},
      {"https://user:secret@Shop.Test:8443/a", "shop.test", "8443", true, true},
      {"//a@b@Host.test", "host.test", std::nullopt, true, true},  // the last "@" ends the user part
      {"//user@", std::nullopt, std::nullopt, true, true},
      {"HTTP://BÜCHER.Test/", "bücher.test", std::nullopt, true, false},
      {"2024:notes", std::nullopt, std::nullopt, true, false},
  };
  for (const auto& c : cases) {
    const URLParts parts(c.text);
    EXPECT_EQ(parts.hostname(), c.hostname) << c.text;
    EXPECT_EQ(parts.port(), c.port) << c.text;
    EXPECT_EQ(parts.validBrackets(), c.validBrackets) << c.text;
    EXPECT_EQ(parts.hasUser(), c.hasUser) << c.text;
  }
}

TEST(URLPartsTest, ReadsPortNumbers) {
  struct Case {
    std::string text;
    bool allowSign;
    std::optional<int> number;
  };
  const Case cases[] = {
      {"443", false, 443},       {"0443", false, 443},  {"00000000000000000000080", false, 80},
      {"0", false, 0},           {"65535", false, 65535}, {"65536", false, std::nullopt},
      {"99999999999999999999", false, std::nullopt},  {"", false, std::nullopt},
      {"+443", false, std::nullopt}, {"+443", true, 443}, {"-0", true, 0},
      {"-1", true, std::nullopt}, {"+", true, std::nullopt}, {"4x", true, std::nullopt},
      {"\u0664\u0664\u0663", true, std::nullopt},  // digits of another script
  };
  for (const auto& c : cases) EXPECT_EQ(URLParts::portNumber(c.text, c.allowSign), c.number) << c.text;
}

}  // namespace
}  // namespace pendrel
