// Website conditions typed by users and the canonical keywords of domain and URL rules.
#include "core/tracking/website.h"

#include <gtest/gtest.h>

#include "tests/support/engine_errors.h"

namespace pendrel {
namespace {

TEST(WebsiteConditionTest, ChoosesDomainOrURL) {
  struct Case {
    std::string typed;
    Focus::WebsiteCondition condition;
  };
  const Case cases[] = {
      {"shop.test/cart?x=1", {"url", "https://shop.test/cart"}},
      {"shop.test#top", {"domain", "shop.test"}},
      {"localhost:3000", {"url", "https://localhost:3000"}},
      {"HTTP://Shop.Test", {"url", "HTTP://Shop.Test"}},  // kept exactly as typed
      {"shop.test/a#b://c", {"url", "https://shop.test/a"}},
      {"shop.test/x://y", {"url", "shop.test/x://y"}},
      {"?x=1", {"domain", ""}},
  };
  for (const auto& c : cases) EXPECT_EQ(Focus::websiteCondition(c.typed), c.condition) << c.typed;
}

TEST(BrowserRuleTest, NormalisesKeywords) {
  struct Case {
    std::string field;
    std::string keyword;
    std::string normalised;
  };
  const std::string label63(63, 'q');
  const Case cases[] = {
      {"url", "HTTPS://Shop.TEST:443/Docs/", "https://shop.test/Docs"},
      {"url", "http://shop.test:8080", "http://shop.test:8080/"},
      {"url", "https://shop.test:0443/", "https://shop.test/"},
      {"url", "http://shop.test:80/a", "http://shop.test/a"},
      {"url", "http://shop.test:443/", "http://shop.test:443/"},  // default ports belong to their scheme
      {"url", "https://shop.test:80", "https://shop.test:80/"},
      {"url", "https://shop.test:+8080/x", "https://shop.test:8080/x"},
      {"url", "shop.test/Path//", "https://shop.test/Path"},
      {"url", "Shop.Test.:443///", "https://shop.test/"},
      {"url", "https://BÜCHER.test/Äpfel/", "https://xn--bcher-kva.test/Äpfel"},
      {"url", "https://ab--cd.test/", "https://ab--cd.test/"},
      {"domain", "Shop.Test.", "shop.test"},
      {"domain", "shop.test...", "shop.test"},
      {"domain", "bücher.test", "xn--bcher-kva.test"},
      {"domain", "BÜCHER.TEST", "xn--bcher-kva.test"},
      {"domain", "XN--Bcher-KVA.test", "xn--bcher-kva.test"},
      {"domain", "ab--cd.test", "ab--cd.test"},  // hyphens in the third and fourth place
      {"domain", label63 + ".test", label63 + ".test"},
      {"domain", "127.0.0.1", "127.0.0.1"},
      {"domain", "localhost", "localhost"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Focus::browserRule(c.field, c.keyword), c.normalised) << c.field << " " << c.keyword;
  }
}

TEST(BrowserRuleTest, RefusesKeywordsWithTheFirstFailingCheck) {
  const std::string whitespace = "A domain or URL cannot contain whitespace";
  const std::string query = "Use a domain or URL path without query strings or fragments";
  const std::string invalid = "Enter a valid domain or HTTP(S) URL";
  const std::string credentials = "Enter a valid hostname without credentials";
  const std::string scheme = "Start the URL with https:// or http://";
  const std::string domainOnly = "Use only the domain, for example github.com";
  struct Case {
    std::string field;
    std::string keyword;
    std::string message;
  };
  const Case cases[] = {
      {"domain", "shop\ttest", whitespace},
      {"domain", "shop\u00A0test", whitespace},  // no-break space
      {"url", "https://shop.test/a\u2028b", whitespace},
      {"domain", "shop\x01test", whitespace},
      {"url", "https://shop.test/a b?x", whitespace},
      {"domain", "shop.test?x", query},
      {"url", "https://shop.test/#top", query},
      {"url", "https://[::1/", invalid},
      {"domain", "shop]test", invalid},
      {"domain", "shop..test", invalid},
      {"domain", std::string(64, 'q') + ".test", invalid},
      {"domain", "shop.test:", invalid},
      {"url", "https://shop.test:65536/", invalid},
      {"url", "https://shop.test:-1/", invalid},
      {"url", "https://shop.test:http/", invalid},
      {"url", "https://shop.test:443:1/", invalid},
      {"domain", "user@shop.test", credentials},
      {"url", "https://user:secret@shop.test/", credentials},
      {"url", "mailto:someone@shop.test", credentials},
      {"domain", "-shop.test", credentials},
      {"domain", "shop-.test", credentials},
      {"domain", "shop_x.test", credentials},
      {"domain", "[::1]", credentials},  // an IPv6 literal is no host name here
      {"url", "https://[::1]:8080/", credentials},
      {"url", "https://", credentials},
      {"url", "https:///path", credentials},
      {"url", "ftp://shop.test", scheme},
      {"url", "ftp://shop..test", invalid},  // the host is checked before the scheme
      {"url", "ftp://user@shop.test", credentials},
      {"domain", "shop.test:80", domainOnly},
      {"domain", "shop.test:443", domainOnly},
      {"domain", "shop.test/docs", domainOnly},
      {"domain", "shop.test/", domainOnly},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(test::errorMessage([&] { Focus::browserRule(c.field, c.keyword); }), c.message)
        << c.field << " " << c.keyword;
  }
}

}  // namespace
}  // namespace pendrel
