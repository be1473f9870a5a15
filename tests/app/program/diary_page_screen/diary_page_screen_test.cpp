// The built program on a virtual display and a private session bus: the Diary page shows the entries PendrelCLI
// submits, takes a new one while it runs without any input, and turns its agent pill green for an open session.
#include <gtest/gtest.h>

#include <QImage>

#include <chrono>
#include <set>

#include "core/diary/diary_store.h"
#include "core/engine/base/values.h"
#include "core/engine/ledger/database.h"
#include "core/engine/ledger/schema.h"
#include "tests/app/program/diary_screen_pixels.h"
#include "tests/support/screen_session.h"
#include "tests/support/session_bus.h"

namespace pendrel {
namespace {

using namespace std::chrono_literals;

constexpr std::string_view routine = "3f2a9c1b-0d4e-4a5b-8c6d-7e8f90a1b2c3";


// Submits the entry of a workday as an agent does: reads the day's work, then pipes the entry back.
void submit(const Day& day, const std::string& headline) {
  const JSON work =
      JSON::parse(test::ScreenSession::cliOk({"diary", "work", std::string(routine), "--date", day.iso()}))["work"];
  JSON value = JSON::object({});
  for (const char* key : {"work_date", "window", "through", "revision"}) value.set(key, work[key]);
  value.set("entry", JSON::object({{"headline", headline}, {"summary", "Done."}, {"standup", "Fixed it."}}));
  test::ProgramOptions options;
  options.input = value.compactText();
  test::ScreenSession::cliOk({"diary", "submit", std::string(routine)}, options);
}

TEST(DiaryPageScreen, EntriesAppearAsTheyAreSubmittedAndThePillFollowsTheAgent) {
  // Tall enough for three cards below the header.
  test::ScreenSession screen({"1280x1200x24"});
  // After the display, which points the session's bus nowhere.
  test::SessionBus bus;
  const std::string ledger = screen.home() / "ledger.sqlite3";
  test::ScreenSession::prepare({{"init", "--timezone", "UTC"}, {"project", "add", "Atlas", "--kind", "internal"}});
  Day weekAgo = Day::parse("2000-01-01");
  {
    Database db = Schema::open(ledger);
    weekAgo = DiaryStore::clock(db).workday(Values::nowMillis()).adding(-7);
    DiaryStore::saveRoutine(db, "Atlas",
                            {*UUID::parse(routine), DiaryAgent::claude, "Be brief.", std::nullopt, weekAgo.iso(), {}});
  }
  submit(weekAgo, "Parser fixed");
  submit(weekAgo.adding(1), "Tests added");

  ASSERT_TRUE(screen.start()) << "no window titled Quillfen";
  ASSERT_EQ(test::ScreenSession::xdotool({"windowsize", "--sync", screen.window(), "1100", "1150"}).status, 0);
  ASSERT_TRUE(test::ScreenSession::keys({"ctrl+3"}));
  const auto two =
      screen.waitUntil([](const QImage& image) { return test::accentDots(image) == 2; }, 30s, "diary-page-two-entries.png");
  ASSERT_TRUE(two) << "not two dots, but " << test::accentDots(screen.grab());
  EXPECT_GT(test::amber(*two), 300);
  EXPECT_LT(test::green(*two), 300);

  // Another process's submission reaches the page over the bus, with no input.
  submit(weekAgo.adding(2), "Docs written");
  const auto three = screen.waitUntil([](const QImage& image) { return test::accentDots(image) == 3; }, 20s,
                                      "diary-page-three-entries.png");
  ASSERT_TRUE(three) << "no third dot";

  // The project's own agent speaks for the Atlas diary: the filter menu's last item, Atlas, narrows the page to it.
  // The filter pill sits left of "Set up diary…" at the header's right end.
  const QImage header = screen.grab();
  ASSERT_TRUE(screen.click(header.width() - 210, 115));
  ASSERT_TRUE(screen.waitForPopup(10s)) << "no filter menu";
  ASSERT_TRUE(test::ScreenSession::keys({"Up", "Return"}));
  ASSERT_TRUE(screen.waitUntil([](const QImage& image) { return test::accentDots(image) == 3; }, 20s,
                               "diary-page-atlas.png"));

  // An agent session that asked for its diary work stays open while the page reads the presence again.
  const std::string messages = screen.home().write(
      "mcp-input",
      R"({"jsonrpc":"2.0","id":1,"method":"initialize","params":{"protocolVersion":"2025-03-26","capabilities":{},)"
      R"("clientInfo":{"name":"claude-code","version":"1.0"}}})"
      "\n"
      R"({"jsonrpc":"2.0","method":"notifications/initialized"})"
      "\n"
      R"({"jsonrpc":"2.0","id":2,"method":"tools/call","params":{"name":"get_diary_work","arguments":{}}})"
      "\n");
  test::BackgroundProgram agent({"/bin/sh", "-c",
                                 "(cat '" + messages + "'; sleep 90) | '" + test::ScreenSession::program("PendrelCLI") +
                                     "' mcp --diary-project " + std::string(routine)});
  ASSERT_TRUE(agent.readLine(20s)) << "the session did not answer";
  const auto connected = screen.waitUntil([](const QImage& image) { return test::green(image) > 300; }, 40s,
                                          "diary-page-agent-connected.png");
  ASSERT_TRUE(connected) << "the pill did not turn green";
  EXPECT_LT(test::amber(*connected), 300);
}

}  // namespace
}  // namespace pendrel
