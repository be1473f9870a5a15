// URLComponents: RFC 3986 references split into components and composed back.
#include "core/platform/url_components.h"

#include <gtest/gtest.h>

namespace pendrel {
namespace {

TEST(URLComponentsTest, SplitsEveryComponent) {
  auto parts = URLComponents::parse("https://ann:secret@example.com:8443/a/b%20c?x=1&y=/?#frag/?");
  ASSERT_TRUE(parts);
  EXPECT_EQ(parts->scheme, "https");
  EXPECT_EQ(parts->user, "ann");
  EXPECT_EQ(parts->password, "secret");
  EXPECT_EQ(parts->host, "example.com");
  EXPECT_EQ(parts->port, 8443);
  EXPECT_EQ(parts->path, "/a/b%20c");
  EXPECT_EQ(parts->query, "x=1&y=/?");
  EXPECT_EQ(parts->fragment, "frag/?");
}

TEST(URLComponentsTest, EmptyQueryAndFragmentArePresent) {
  auto parts = URLComponents::parse("http://h/p?#");
  ASSERT_TRUE(parts);
  EXPECT_EQ(parts->query, "");
  EXPECT_EQ(parts->fragment, "");
  auto bare = URLComponents::parse("http://h/p");
  ASSERT_TRUE(bare);
  EXPECT_FALSE(bare->query);
  EXPECT_FALSE(bare->fragment);
  EXPECT_FALSE(bare->user);
  EXPECT_FALSE(bare->port);
}

TEST(URLComponentsTest, ComposingGivesBackWellWrittenText) {
  const char* texts[] = {
      "http://example.com/",
      "https://example.com:8080/a/b",
      "http://[::1]:3000/x",
      "http://[v1.fe80::a+en1]/",
      "http://192.168.0.1/%7Euser/%e2%82%ac",
      "http://a.b/p:q@r;s=t,u!$&'()*+",
      "https://u:p@h/",
      "https://u@h/",
      "https://u:@h/",
      "http:/just/a/path",
      "mailto:someone@example.com",
      "//example.com/relative",
      "relative/path",
      "/absolute/path",
      "",
      "?only=query",
      "#only-fragment",
      "http://h",
      "http://",
  };
  for (const char* text : texts) {
    auto parts = URLComponents::parse(text);
    ASSERT_TRUE(parts) << text;
    EXPECT_EQ(parts->composed(), text);
  }
}

TEST(URLComponentsTest, PortsAreNumbers) {
  struct Case {
    std::string text;
    std::string composed;
  };
  const Case cases[] = {
      {"http://h:/p", "http://h/p"},
      {"http://h:080/p", "http://h:80/p"},
      {"http://h:00000/p", "http://h:0/p"},
      {"http://h:65535/p", "http://h:65535/p"},
  };
  for (const auto& c : cases) {
    auto parts = URLComponents::parse(c.text);
    ASSERT_TRUE(parts) << c.text;
    EXPECT_EQ(parts->composed(), c.composed);
  }
}

TEST(URLComponentsTest, RefusesWhatTheGrammarDoesNotAllow) {
  const char* texts[] = {
      "http://exa mple.com/",     // blank
      "http://example.com/a b",   // blank in the path
      "http://example.com/\xc3\xa9",  // raw non-ASCII
      "http://example.com/%zz",   // broken escape
      "http://example.com/%4",    // short escape
      "http://example.com/a|b",   // not allowed anywhere
      "http://example.com/<x>",
      "http://example.com/\"",
      "http://a@b@c/",            // two user parts
      "http://[::1/",             // unclosed literal
      "http://[::g]/",            // not an address
      "http://[::1]x/",
      "http://h:12a/",            // port with a letter
      "http://h:65536/",          // port out of range
      "http://h:123456/",
      "http://h/p?q#f#g",         // "#" inside the fragment
      "http://h/p?a b",
      "1http:x",                  // not a scheme, and ":" in a relative path
      "a:b:c@d\x7f",
      "http://h/\t",
  };
  for (const char* text : texts) {
    EXPECT_FALSE(URLComponents::parse(text)) << text;
  }
}

}  // namespace
}  // namespace pendrel
