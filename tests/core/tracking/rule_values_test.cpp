// Rule condition values, canonical UUID texts and the order of name lists.
#include "core/tracking/rule_values.h"

#include <gtest/gtest.h>

#include "tests/support/engine_errors.h"

namespace pendrel {
namespace {

std::string repeated(std::string_view piece, int count) {
  std::string out;
  for (int i = 0; i < count; ++i) out += piece;
  return out;
}

const std::string flag = "\U0001F1E9\U0001F1EA";  // two scalars, one character

TEST(RuleValuesTest, NormalisesConditions) {
  const std::string url512 = "https://shop.test/" + std::string(512 - 18, 'a');
  const std::string typed512 = "shop.test/" + std::string(502, 'a');  // the scheme is added after the check
  struct Case {
    JSON field, keyword, appScope, tag;
    Focus::Rule rule;
  };
  const Case cases[] = {
      {"app", " Safari ", "Browsers", "x", {"app", "Safari", std::nullopt, "x"}},
      {"window", "  Inbox\n", " Mail ", "", {"window", "Inbox", "Mail", std::nullopt}},
      {"window", "\u001CInbox\u001F", nullptr, JSON(), {"window", "Inbox", std::nullopt, std::nullopt}},
      {"window", "Inbox", "   ", " \t", {"window", "Inbox", std::nullopt, std::nullopt}},
      {"domain", " Shop.Test. ", nullptr, " billing ", {"domain", "shop.test", std::nullopt, "billing"}},
      {"url", "shop.test/Docs/", "Chrome", nullptr, {"url", "https://shop.test/Docs", "Chrome", std::nullopt}},
      {"url", url512, nullptr, nullptr, {"url", url512, std::nullopt, std::nullopt}},
      {"url", typed512, nullptr, nullptr, {"url", "https://" + typed512, std::nullopt, std::nullopt}},
      {"window", std::string(150, 'w'), std::string(150, 's'), std::string(150, 't'),
       {"window", std::string(150, 'w'), std::string(150, 's'), std::string(150, 't')}},
      {"app", repeated(flag, 150), nullptr, repeated(flag, 150),
       {"app", repeated(flag, 150), std::nullopt, repeated(flag, 150)}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Focus::ruleValues(c.field, c.keyword, c.appScope, c.tag), c.rule) << c.keyword.pythonText(std::nullopt);
  }
}

TEST(RuleValuesTest, RefusesConditionsWithTheFirstFailingCheck) {
  const std::string field = "Choose an app, window, domain, or URL rule";
  const std::string keyword = "Keyword must be a nonempty string";
  const std::string strings = "App scope and tag must be strings";
  const std::string length = "Use up to 512 characters for a URL and 150 for other rule fields";
  struct Case {
    JSON field, keyword, appScope, tag;
    std::string message;
  };
  const Case cases[] = {
      {"App", "Safari", nullptr, nullptr, field},
      {" app", "Safari", nullptr, nullptr, field},
      {"github", "Safari", nullptr, nullptr, field},
      {5, "Safari", nullptr, nullptr, field},
      {JSON(), JSON(), 5, 5, field},
      {"app", JSON(), nullptr, nullptr, keyword},
      {"app", "", nullptr, nullptr, keyword},
      {"app", " \n\u3000\u001D", nullptr, nullptr, keyword},
      {"app", 5, nullptr, nullptr, keyword},
      {"app", JSON::array({"Safari"}), 5, nullptr, keyword},
      {"app", "Safari", nullptr, 5, strings},
      {"window", "Inbox", true, nullptr, strings},
      {"window", "Inbox", JSON::array(), nullptr, strings},
      {"window", std::string(151, 'w'), 5, nullptr, strings},
      {"url", "https://shop.test/" + std::string(512 - 17, 'a'), nullptr, nullptr, length},
      {"window", std::string(151, 'w'), nullptr, nullptr, length},
      {"domain", std::string(151, 'd'), nullptr, nullptr, length},
      {"app", repeated(flag, 151), nullptr, nullptr, length},
      {"app", "Safari", std::string(151, 's'), nullptr, length},  // even where the scope is dropped
      {"window", "Inbox", nullptr, std::string(151, 't'), length},
      {"domain", "shop.test:80", nullptr, nullptr, "Use only the domain, for example github.com"},
      {"url", "ftp://shop.test", nullptr, nullptr, "Start the URL with https:// or http://"},
      {"domain", "shop test", nullptr, nullptr, "A domain or URL cannot contain whitespace"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(test::errorMessage([&] { Focus::ruleValues(c.field, c.keyword, c.appScope, c.tag); }), c.message)
        << c.field.pythonText(std::nullopt) << " " << c.keyword.pythonText(std::nullopt);
  }
}

TEST(CanonicalUUIDTest, AcceptsEveryUsualSpelling) {
  const std::string canonical = "0f8e3a2c-19b4-4c7d-9a51-6e2b8d4f7c10";
  const std::string spellings[] = {
      canonical,
      "{0F8E3A2C-19B4-4C7D-9A51-6E2B8D4F7C10}",
      "urn:uuid:0f8e3a2c19b44c7d9a516e2b8d4f7c10",
      "uuid:0F8E3A2C19B44C7D9A516E2B8D4F7C10",
      "{{0f8e3a2c-19b4-4c7d-9a51-6e2b8d4f7c10}}}",
      "}0f8e3a2c-19b4-4c7d-9a51-6e2b8d4f7c10{",
      "{urn:uuid:0f8e3a2c-19b4-4c7d-9a51-6e2b8d4f7c10}",
      "0-f8e3a2c19b44c7d9a516e2b8d4f7c1-0",
      "uurn:uid:0f8e3a2c19b44c7d9a516e2b8d4f7c10",  // "urn:" goes first, then "uuid:"
  };
  for (const auto& text : spellings) EXPECT_EQ(Focus::canonicalUUID(text), canonical) << text;
}

TEST(CanonicalUUIDTest, RefusesWhatIsNoUUID) {
  const std::string texts[] = {
      "",
      "0f8e3a2c19b44c7d9a516e2b8d4f7c1",    // 31 digits
      "0f8e3a2c19b44c7d9a516e2b8d4f7c100",  // 33 digits
      "0f8e3a2c19b44c7d9a516e2b8d4f7c1g",
      "URN:UUID:0f8e3a2c19b44c7d9a516e2b8d4f7c10",  // the prefixes are case-sensitive
      "0f8e3a2c 19b4 4c7d 9a51 6e2b8d4f7c10",
      "0f8e3a2c19b44c7d9a516e2b8d4f7c1\uFF10",  // a full-width digit
      "(0f8e3a2c19b44c7d9a516e2b8d4f7c10)",
  };
  for (const auto& text : texts) {
    EXPECT_EQ(test::errorMessage([&] { Focus::canonicalUUID(text); }), "badly formed hexadecimal UUID string") << text;
  }
}

TEST(PythonSortedTest, OrdersByUnicodeScalars) {
  using Texts = std::vector<std::string>;
  struct Case {
    Texts texts;
    Texts sorted;
  };
  const Case cases[] = {
      {{"b", "B", "a", "ab"}, {"B", "a", "ab", "b"}},
      {{"\u00C9cole", "Zoo", "apple"}, {"Zoo", "apple", "\u00C9cole"}},
      {{"\U0001F600", "\uFFFD", "\uE000"}, {"\uE000", "\uFFFD", "\U0001F600"}},  // not UTF-16 order
      {{"work 10", "work 2"}, {"work 10", "work 2"}},
      {{}, {}},
  };
  for (const auto& c : cases) EXPECT_EQ(Focus::pythonSorted(c.texts), c.sorted);
}

}  // namespace
}  // namespace pendrel
