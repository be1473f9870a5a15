// Claude Code session details from the Claude desktop application's session files.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/model/core/claude_chat_details.h"
#include "core/engine/base/json.h"
#include "tests/support/scoped_variable.h"
#include "tests/support/temp_folder.h"

namespace pendrel::AgentChatMetadata {
namespace {

const std::string desktopA = "local_0F5C2A9E-3B1D-4C6E-8A7F-9D2B1E4C5A60";
const std::string desktopB = "local_1a2b3c4d-5e6f-4a7b-8c9d-0e1f2a3b4c5d";
const std::string desktopC = "local_22222222-3333-4444-5555-666666666666";

struct Session {
  std::string path;
  JSON content;
};

struct Expected {
  std::string id;
  std::optional<std::string> title;
  std::optional<std::string> context;
  std::optional<std::string> desktop;
};

// Every rule at once: the files of one folder, and what each Claude Code session ends with.
TEST(ClaudeChatDetails, SessionFilesOfAFolder) {
  const std::vector<Session> sessions{
      // At any depth; the newer of two files naming "cli-newer" wins.
      {"local_a.json", JSON::object({{"sessionId", desktopA},
                                     {"cliSessionId", "cli-newer"},
                                     {"title", "Older title"},
                                     {"cwd", "/home/ann/src/old"},
                                     {"lastActivityAt", 1000}})},
      {"2025/12/deep/local_b.json", JSON::object({{"sessionId", desktopB},
                                                  {"cliSessionId", "cli-newer"},
                                                  {"previousCliSessionIds", JSON::array({"cli-earlier", 7, nullptr})},
                                                  {"title", "Newer title"},
                                                  {"originCwd", "/home/ann/src/atlas/"},
                                                  {"cwd", "/home/ann/src/ignored"},
                                                  {"lastActivityAt", 2000.5}})},
      // An archived winner gives a title and a context but no desktop id.
      {"local_archived_old.json",
       JSON::object({{"sessionId", desktopA}, {"cliSessionId", "cli-archived"}, {"title", "Live"}, {"lastActivityAt", 5}})},
      {"x/local_archived_new.json", JSON::object({{"sessionId", desktopC},
                                                  {"cliSessionId", "cli-archived"},
                                                  {"title", "Archived"},
                                                  {"originCwd", ""},
                                                  {"cwd", "/srv/site"},
                                                  {"isArchived", true},
                                                  {"lastActivityAt", 9}})},
      // Equally recent files: the one whose path sorts first stays.
      {"b/local_tie.json", JSON::object({{"sessionId", desktopB}, {"cliSessionId", "cli-tie"}, {"title", "Second"},
                                         {"lastActivityAt", 50}})},
      {"a/local_tie.json", JSON::object({{"sessionId", desktopA}, {"cliSessionId", "cli-tie"}, {"title", "First"},
                                         {"lastActivityAt", 50}})},
      // A time that is no number counts as 0; "isArchived" must be the boolean.
      {"a_first/local_untimed.json", JSON::object({{"sessionId", desktopA}, {"cliSessionId", "cli-timed"},
                                           {"title", "Untimed"}, {"lastActivityAt", "99"}})},
      {"local_timed.json", JSON::object({{"sessionId", desktopB}, {"cliSessionId", "cli-timed"}, {"title", ""},
                                         {"isArchived", 1}, {"lastActivityAt", 1}})},
      // Files that name no valid desktop session, or aren't session files, count for nothing.
      {"local_not_uuid.json", JSON::object({{"sessionId", "local_not-a-uuid"}, {"cliSessionId", "cli-ignored"},
                                            {"title", "No"}, {"lastActivityAt", 100000}})},
      {"local_no_prefix.json", JSON::object({{"sessionId", desktopA.substr(6)}, {"cliSessionId", "cli-ignored"},
                                             {"title", "No"}})},
      {"local_number.json", JSON::object({{"sessionId", 5}, {"cliSessionId", "cli-ignored"}, {"title", "No"}})},
      {"session_other.json", JSON::object({{"sessionId", desktopA}, {"cliSessionId", "cli-ignored"}, {"title", "No"}})},
      {"local_other.txt", JSON::object({{"sessionId", desktopA}, {"cliSessionId", "cli-ignored"}, {"title", "No"}})},
      {"local_array.json", JSON::array({desktopA, "cli-ignored"})},
      {"local_unwanted.json", JSON::object({{"sessionId", desktopA}, {"cliSessionId", "cli-unwanted"}, {"title", "No"}})},
  };
  const test::TempFolder folder;
  for (const Session& session : sessions) folder.write("sessions/" + session.path, session.content.compactText());
  folder.write("sessions/local_broken.json", "{\"sessionId\": \"" + desktopA + "\", \"cliSessionId\": \"cli-ign");

  const ChatIDs ids{"cli-newer", "cli-earlier", "cli-archived", "cli-tie", "cli-timed", "cli-ignored", "cli-absent"};
  const DetailsByChat result = claudeDetails(ids, folder / "sessions");
  const std::vector<Expected> expected{
      {"cli-newer", "Newer title", "atlas", desktopB},
      {"cli-earlier", "Newer title", "atlas", desktopB},
      {"cli-archived", "Archived", "site", std::nullopt},
      {"cli-tie", "First", std::nullopt, desktopA},
      {"cli-timed", std::nullopt, std::nullopt, desktopB},
  };
  for (const Expected& e : expected) {
    const auto found = result.find(e.id);
    ASSERT_NE(found, result.end()) << e.id;
    EXPECT_EQ(found->second.title, e.title) << e.id;
    EXPECT_EQ(found->second.context, e.context) << e.id;
    EXPECT_EQ(found->second.claudeDesktopID, e.desktop) << e.id;
  }
  for (const std::string id : {"cli-ignored", "cli-absent", "cli-unwanted"}) EXPECT_FALSE(result.contains(id)) << id;
}

TEST(ClaudeChatDetails, AMissingFolderOrNoWantedSessionGivesNothing) {
  const test::TempFolder folder;
  folder.write("sessions/local_a.json",
               JSON::object({{"sessionId", desktopA}, {"cliSessionId", "cli"}, {"title", "T"}}).compactText());
  EXPECT_TRUE(claudeDetails({"cli"}, folder / "missing").empty());
  EXPECT_TRUE(claudeDetails({"cli"}, folder / "sessions/local_a.json").empty());
  EXPECT_TRUE(claudeDetails({}, folder / "sessions").empty());
  EXPECT_EQ(claudeDetails({"cli"}, folder / "sessions").size(), 1u);
}

TEST(ClaudeChatDetails, TheFolderFollowsTheConfigurationHome) {
  const test::ScopedVariable home("HOME", "/home/ann");
  {
    const test::ScopedVariable config("XDG_CONFIG_HOME", "/cfg");
    EXPECT_EQ(claudeSessionsFolder(), "/cfg/Claude/claude-code-sessions");
  }
  const test::ScopedVariable relative("XDG_CONFIG_HOME", "relative");
  EXPECT_EQ(claudeSessionsFolder(), "/home/ann/.config/Claude/claude-code-sessions");
}

}  // namespace
}  // namespace pendrel::AgentChatMetadata
