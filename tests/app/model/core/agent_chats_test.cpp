// A group's packed chats: each reads back as it was given, details change one chat alone, and the list decodes.
#include <gtest/gtest.h>

#include "app/model/core/activity_records.h"

namespace pendrel {
namespace {

void expectSame(const AgentChat& got, const AgentChat& want, const std::string& context) {
  EXPECT_EQ(got.id, want.id) << context;
  EXPECT_EQ(got.lastAt, want.lastAt) << context;
  EXPECT_EQ(got.title, want.title) << context;
  EXPECT_EQ(got.sourceContext, want.sourceContext) << context;
  EXPECT_EQ(got.claudeDesktopID, want.claudeDesktopID) << context;
}

void expectChats(const AgentChats& chats, const std::vector<AgentChat>& want) {
  ASSERT_EQ(chats.size(), want.size());
  EXPECT_EQ(chats.empty(), want.empty());
  std::size_t i = 0;
  for (const AgentChat& chat : chats) {
    const std::string context = "chat " + std::to_string(i);
    expectSame(chat, want[i], context);
    expectSame(chats.at(i), want[i], context);
    EXPECT_EQ(chats.id(i), want[i].id) << context;
    ++i;
  }
  EXPECT_EQ(i, want.size());
  EXPECT_THROW(chats.at(want.size()), std::out_of_range);
  EXPECT_THROW(chats.id(want.size()), std::out_of_range);
}

// Ids of every length side by side (empty ones, and one whose bytes are not
// ASCII), each detail alone or with others, at the ends and in the middle.
const std::vector<AgentChat> mixed{
    {"", 0, "First", std::nullopt, std::nullopt},
    {"019a3c2e-7d41-7f7a-9a0b-5c1f2e3d4a5b", 1.7e12, std::nullopt, std::nullopt, std::nullopt},
    {"s", -1.5, std::nullopt, "acme / Today", std::nullopt},
    {"", 2, std::nullopt, std::nullopt, "local_9f2d"},
    {"d\u00e9j\u00e0-vu", 3, "", "", ""},
    {"last", 4, "Fix the login", "site", "local_1"},
};

TEST(AgentChats, ReadBackAsGiven) {
  expectChats(AgentChats(), {});
  expectChats(AgentChats(mixed), mixed);
  AgentChats added;
  for (const AgentChat& chat : mixed) added.push_back(chat);
  expectChats(added, mixed);
  const std::vector<AgentChat> plain{{"a", 1}, {"b", 2}};
  expectChats(AgentChats(plain), plain);
}

TEST(AgentChats, DetailsChangeTheirChatAlone) {
  struct Step {
    std::size_t index;
    std::optional<std::string> title;
    std::optional<std::string> sourceContext;
    std::optional<std::string> claudeDesktopID;
  };
  const std::vector<Step> steps{
      {1, "Given later", std::nullopt, std::nullopt},  // between two chats with details
      {0, std::nullopt, "ctx", std::nullopt},          // replaces all three
      {5, std::nullopt, std::nullopt, std::nullopt},   // clears the last
      {2, std::nullopt, std::nullopt, std::nullopt},   // clears one in the middle
      {3, std::nullopt, std::nullopt, "local_2"},      // replaces what it had
      {2, "Back", "again", "local_3"},                 // where one was cleared
      {4, std::nullopt, std::nullopt, std::nullopt},   // empty texts are details too
  };
  AgentChats chats(mixed);
  std::vector<AgentChat> want = mixed;
  for (const Step& step : steps) {
    chats.setDetails(step.index, step.title, step.sourceContext, step.claudeDesktopID);
    want[step.index].title = step.title;
    want[step.index].sourceContext = step.sourceContext;
    want[step.index].claudeDesktopID = step.claudeDesktopID;
    SCOPED_TRACE("after the step at " + std::to_string(step.index));
    expectChats(chats, want);
  }
  EXPECT_THROW(chats.setDetails(mixed.size(), "x", std::nullopt, std::nullopt), std::out_of_range);
}

TEST(AgentChats, DecodeAsAList) {
  const AgentChats chats = Decoding::decode<AgentChats>(
      R"([{"id": "a", "last_at": 5}, {"id": "b", "last_at": 6, "title": "T", "source_context": "C"}, )"
      R"({"id": "c", "last_at": 7, "title": null}])",
      Decoding::Keys::snakeCase);
  expectChats(chats, {{"a", 5}, {"b", 6, "T", "C", std::nullopt}, {"c", 7}});
  const std::vector<std::pair<std::string, std::string>> faults{
      {R"({"id": "a"})", "the document must be a list"},
      {R"([{"id": "a", "last_at": 5}, {"id": "b"}])", "[1].lastAt is missing"},
      {R"([{"id": 3, "last_at": 5}])", "[0].id must be a text"},
  };
  for (const auto& [document, message] : faults) {
    try {
      Decoding::decode<AgentChats>(document, Decoding::Keys::snakeCase);
      ADD_FAILURE() << document;
    } catch (const DecodingError& error) {
      EXPECT_EQ(std::string(error.what()), message) << document;
    }
  }
}

}  // namespace
}  // namespace pendrel
