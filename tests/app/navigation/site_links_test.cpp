#include "app/navigation/site_links.h"

#include <gtest/gtest.h>

#include "core/platform/url_components.h"

namespace pendrel {
namespace {

URLComponents parsed(std::string_view link) {
  auto url = URLComponents::parse(link);
  EXPECT_TRUE(url) << link;
  return url.value_or(URLComponents{});
}

TEST(SiteLinks, TheSixSitePagesShareOneSecureHost) {
  const std::string host = parsed(SiteLinks::website).host.value_or("");
  ASSERT_FALSE(host.empty());
  for (auto link : {SiteLinks::chromeExtension, SiteLinks::agentGuide, SiteLinks::privacy, SiteLinks::extensionPrivacy,
                    SiteLinks::terms, SiteLinks::website}) {
    EXPECT_EQ(parsed(link).scheme, "https") << link;
    EXPECT_EQ(parsed(link).host, host) << link;
  }
  EXPECT_EQ(SiteLinks::extensionPrivacy.substr(0, SiteLinks::privacy.size() + 1), std::string(SiteLinks::privacy) + "/");
}

TEST(SiteLinks, TheRepositoryLinksShareAnotherHost) {
  EXPECT_EQ(parsed(SiteLinks::source).scheme, "https");
  EXPECT_EQ(parsed(SiteLinks::source).host, "github.com");
  EXPECT_NE(parsed(SiteLinks::source).host, parsed(SiteLinks::website).host);
  EXPECT_TRUE(SiteLinks::issues.starts_with(SiteLinks::source));
  EXPECT_GT(SiteLinks::issues.size(), SiteLinks::source.size());
}

TEST(SiteLinks, SupportIsAMailLink) {
  EXPECT_EQ(parsed(SiteLinks::support).scheme, "mailto");
  EXPECT_NE(SiteLinks::support.find('@'), std::string_view::npos);
}

}  // namespace
}  // namespace pendrel
