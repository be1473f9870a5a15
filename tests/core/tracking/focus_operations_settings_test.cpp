// The setting operations through the engine: configuration, lookups, mappings and switches.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/engine/base/values.h"
#include "core/tracking/config.h"
#include "core/tracking/details.h"
#include "tests/core/tracking/focus_ledger.h"
#include "tests/support/scoped_variable.h"

namespace pendrel {
namespace {

namespace fs = std::filesystem;
using Kind = EngineError::Kind;
using test::ScopedVariable;

class SettingOperationsTest : public test::FocusLedger {
 protected:
  void writeFile(const std::string& path, std::string_view content) {
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << content;
  }
};

TEST_F(SettingOperationsTest, GetTrackingConfigReturnsTheDocument) {
  EXPECT_EQ(call("get_tracking_config"), Focus::config(db));
}

TEST_F(SettingOperationsTest, FindsInstalledAppsByNameOrId) {
  ScopedVariable dataHome{"XDG_DATA_HOME", folder / "data"};
  ScopedVariable dataDirs{"XDG_DATA_DIRS", folder / "system"};
  ScopedVariable locale{"LC_ALL", "C.UTF-8"};
  const std::string entry = "[Desktop Entry]\nType=Application\nName=";
  writeFile(folder / "data/applications/org.gnome.TextEditor.desktop", entry + "Text Editor\n");
  writeFile(folder / "system/applications/code.desktop", entry + "Visual Studio Code\n");
  writeFile(folder / "system/applications/google-chrome.desktop", entry + "Google Chrome\n");

  EXPECT_EQ(call("list_installed_apps", JSON::object({{"query", "EDIT"}})),
            JSON::array({JSON::object({{"name", "Text Editor"}, {"app_id", "org.gnome.TextEditor"}})}));
  EXPECT_EQ(call("list_installed_apps", JSON::object({{"query", "google.chr"}})),
            JSON::array({JSON::object({{"name", "Google Chrome"}, {"app_id", "com.google.Chrome"}})}));
  EXPECT_EQ(call("list_installed_apps", JSON::object({{"query", "o"}})).arrayValue()->size(), 3u);
  EXPECT_EQ(call("list_installed_apps", JSON::object({{"query", "xyz"}})), JSON::array());
  for (const JSON& query : {JSON(), JSON(" "), JSON("")}) {
    EXPECT_EQ(refusal("list_installed_apps", JSON::object({{"query", query}})), "App search must be a nonempty string");
  }
}

TEST_F(SettingOperationsTest, ListsChromeProfiles) {
  ScopedVariable home{"HOME", folder / "home"};
  ScopedVariable config{"XDG_CONFIG_HOME", nullptr};
  ScopedVariable data{"XDG_DATA_HOME", nullptr};
  writeFile(folder / "home/.config/google-chrome/Local State",
            R"({"profile": {"info_cache": {"Profile 10": {"name": "Work"}, "Default": {"name": "Personal"}}}})");
  EXPECT_EQ(call("list_chrome_profiles"),
            JSON::array({JSON::object({{"id", "Default"}, {"name", "Personal"}}),
                         JSON::object({{"id", "Profile 10"}, {"name", "Work"}})}));
}

TEST_F(SettingOperationsTest, MapsClientsAndClearsWithAnEmptyClient) {
  JSON config = call("set_chrome_profile_client", JSON::object({{"profile_id", "Profile 2"}, {"client", "Acme"}}));
  EXPECT_EQ(config["chrome_profile_clients"], JSON::object({{"Profile 2", "Acme"}}));
  config = call("set_chrome_profile_client", JSON::object({{"profile_id", "Profile 2"}, {"client", ""}}));
  EXPECT_EQ(config["chrome_profile_clients"], JSON::object());
  EXPECT_EQ(refusal("set_chrome_profile_client", JSON::object({{"client", "Acme"}})), "profile_id is required");

  config = call("set_slack_workspace_client", JSON::object({{"workspace", "t0123abcd"}, {"client", "Acme"}}));
  const JSON mapping = config["slack_workspace_clients"].arrayValue()->at(0);
  EXPECT_EQ(mapping["workspace_id"], JSON("T0123ABCD"));
  EXPECT_EQ(refusal("set_slack_workspace_client", JSON::object({{"client", ""}})),
            "Choose a Slack workspace mapping to clear");
  config = call("set_slack_workspace_client", JSON::object({{"id", mapping["id"]}, {"client", ""}}));
  EXPECT_EQ(config["slack_workspace_clients"], JSON::array());
}

TEST_F(SettingOperationsTest, SwitchesTrackingAndDetails) {
  EXPECT_EQ(call("set_tracking_enabled", JSON::object({{"enabled", true}}))["enabled"], JSON(true));
  EXPECT_EQ(rows("SELECT value FROM settings WHERE key = 'focus_enabled'"), "[[\"1\"]]");
  EXPECT_EQ(call("set_tracking_enabled")["enabled"], JSON(false));
  EXPECT_EQ(rows("SELECT value FROM settings WHERE key = 'focus_enabled'"), "[[\"0\"]]");
  EXPECT_EQ(refusal("set_tracking_enabled", JSON::object({{"enabled", "yes"}})), "enabled must be true or false");

  db.execute("INSERT INTO focus_blocks VALUES ('b', 'app', 'App', 1, 2, 1, NULL, 0)");
  EXPECT_EQ(call("set_activity_details", JSON::object({{"enabled", true}}))["keep_details"], JSON(true));
  Focus::storeDetails(db, "b", JSON::array({JSON::object({{"title", "Kept"}, {"millis", 1}})}));
  // Turning details off keeps what is stored.
  EXPECT_EQ(call("set_activity_details")["keep_details"], JSON(false));
  EXPECT_EQ(rows("SELECT title FROM focus_details"), "[[\"Kept\"]]");
}

TEST_F(SettingOperationsTest, DeletesDetailsOfAScopeOrAPeriod) {
  const std::int64_t now = Values::nowMillis();
  const std::int64_t january6 = 1767657600000;  // 2026-01-06 00:00 UTC
  const SQLParameters blocks[] = {{test::idA, january6, january6 + test::hour},
                                  {test::idB, january6 + 7 * 24 * test::hour, january6 + 7 * 24 * test::hour + 1},
                                  {"now", now, now + 1000}};
  const std::string choose = "Choose all, some blocks, or a period";
  struct Case {
    JSON params;
    std::string outcome;  // the deleted count and the blocks left with details, or the message
  };
  const Case cases[] = {
      {JSON::object(), choose},
      {JSON::object({{"all", true}, {"end", nullptr}}), choose},
      {JSON::object({{"start", "2026-01-05"}}), "Provide both start and end dates (end is exclusive)"},
      {JSON::object({{"start", "2026-01-12"}, {"end", "2026-01-05"}}), "End must be later than start"},
      {JSON::object({{"ids", JSON::array()}}), "Give between 1 and 1,000 block IDs, without a period"},
      {JSON::object({{"ids", test::idB}}), "1 [[\"" + test::idA + " now\"]]"},
      {JSON::object({{"start", "2026-01-05"}, {"end", "2026-01-12"}}), "1 [[\"" + test::idB + " now\"]]"},
      {JSON::object({{"start", nullptr}}), "1 [[\"" + test::idA + " " + test::idB + "\"]]"},
      {JSON::object({{"all", true}}), "3 [[null]]"},
  };
  for (const auto& c : cases) {
    db.script("DELETE FROM focus_details; DELETE FROM focus_blocks");
    for (const auto& values : blocks) {
      db.execute("INSERT INTO focus_blocks VALUES (?, 'app', 'App', ?, ?, 1, NULL, 0)", values);
      Focus::storeDetails(db, *values[0].stringValue(), JSON::array({JSON::object({{"title", "T"}, {"millis", 1}})}));
    }
    std::string outcome;
    const std::string message = test::errorMessage([&] {
      const JSON deleted = call("delete_activity_details", c.params)["deleted"];
      outcome = deleted.pythonText() + " " +
                rows("SELECT group_concat(block_id, ' ') FROM (SELECT DISTINCT block_id FROM focus_details ORDER BY 1)");
    });
    EXPECT_EQ(message.empty() ? outcome : message, c.outcome) << c.params.pythonText(std::nullopt);
  }
}

}  // namespace
}  // namespace pendrel
