// Agent chats' deep links and menu titles.
#include <gtest/gtest.h>

#include "app/model/core/activity_records.h"

namespace pendrel {
namespace {

const std::string session = "0F5C2A9E-3B1D-4C6E-8A7F-9D2B1E4C5A60";

TEST(AgentChatLinks, DeepLinkPerProvider) {
  struct Case {
    std::string id;
    std::optional<std::string> desktop;
    std::string provider;
    std::optional<std::string> url;
  };
  const Case cases[] = {
      {session, std::nullopt, "codex", "codex://threads/" + session},
      {"0f5c2a9e-3b1d-4c6e-8a7f-9d2b1e4c5a60", std::nullopt, "codex", "codex://threads/0f5c2a9e-3b1d-4c6e-8a7f-9d2b1e4c5a60"},
      {session, std::nullopt, "claude", "claude://resume?session=" + session},
      {session, "local_" + session, "claude", "claude://code/continue?session=local_" + session},
      // Another agent, or an id that is no UUID, has no address.
      {session, std::nullopt, "opencode", std::nullopt},
      {"thread-1", std::nullopt, "codex", std::nullopt},
      {session + " ", std::nullopt, "claude", std::nullopt},
      {"{" + session + "}", std::nullopt, "codex", std::nullopt},
      // A desktop id is escaped as a query value, never read as more query.
      {session, "a b&x=1", "claude", "claude://code/continue?session=a%20b%26x%3D1"},
  };
  for (const Case& c : cases) {
    const AgentChat chat{c.id, 0, std::nullopt, std::nullopt, c.desktop};
    EXPECT_EQ(chat.url(c.provider), c.url) << c.id << " " << c.provider;
  }
}

TEST(AgentChatLinks, MenuTitleJoinsWhatIsPresent) {
  const std::string date = "Dec 8, 2025, 9:12 AM";
  EXPECT_EQ((AgentChat{session, 0, "Fix the build", "api / Today", std::nullopt}.menuTitle(date)),
            "Fix the build · api / Today · " + date);
  EXPECT_EQ((AgentChat{session, 0, std::nullopt, "site", std::nullopt}.menuTitle(date)), "site · " + date);
  EXPECT_EQ((AgentChat{session, 0, "Plan", std::nullopt, std::nullopt}.menuTitle(date)), "Plan · " + date);
  EXPECT_EQ(AgentChat{session}.menuTitle(date), date);
}

}  // namespace
}  // namespace pendrel
