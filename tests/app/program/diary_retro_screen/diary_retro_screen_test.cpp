// The built program on a virtual display: the Diary's month list shows the retrospective an agent submitted through
// PendrelCLI, and "Write now" on a month without one records the request in the ledger.
#include <gtest/gtest.h>

#include <QImage>

#include <QPoint>

#include <chrono>
#include <optional>

#include "core/diary/diary_period.h"
#include "core/diary/diary_store.h"
#include "core/engine/base/json.h"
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

// An operation's data, as PendrelCLI prints it inside its envelope.
JSON call(const std::string& operation, const JSON& params) {
  const JSON printed = JSON::parse(test::ScreenSession::cliOk({"call", operation, "--json", params.compactText()}));
  return printed["data"].isNull() ? printed : printed["data"];
}

// Submits an entry of the day as an agent does: reads the day's work, then pipes the entry back.
void submitEntry(const Day& day, const std::string& headline) {
  const JSON work =
      JSON::parse(test::ScreenSession::cliOk({"diary", "work", std::string(routine), "--date", day.iso()}))["work"];
  JSON value = JSON::object({});
  for (const char* key : {"work_date", "window", "through", "revision"}) value.set(key, work[key]);
  value.set("entry", JSON::object({{"headline", headline}, {"summary", "Done."}}));
  test::ProgramOptions options;
  options.input = value.compactText();
  test::ScreenSession::cliOk({"diary", "submit", std::string(routine)}, options);
}

// The middle of the request pill ("Write now") in the period rows above the first card: the first band below the
// header's rule, right of the date column, where a run of the block colour spans a pill's width. The rail's first
// accent dot ends the search.
std::optional<QPoint> requestPill(const QImage& image) {
  std::optional<int> top, left, right;
  for (int y = 230; y < image.height(); ++y) {
    for (int x = 240; x < 420; ++x) {
      if ((image.pixel(x, y) & 0xFFFFFF) == 0x5856D6) return std::nullopt;
    }
    int run = 0, widest = 0, end = 0;
    for (int x = 360; x < image.width(); ++x) {
      const QRgb rgb = image.pixel(x, y) & 0xFFFFFF;
      run = rgb == 0xEFEEEB || rgb == 0x2A2A2E ? run + 1 : 0;
      if (run > widest) widest = run, end = x;
    }
    if (widest >= 50 && !top) top = y, left = end - widest + 1, right = end;
    if (widest < 50 && top) return QPoint((*left + *right) / 2, (*top + y) / 2);
  }
  return std::nullopt;
}

TEST(DiaryRetroScreen, TheMonthListShowsASubmittedRetrospectiveAndWriteNowRecordsARequest) {
  test::ScreenSession screen({"1280x1000x24"});
  test::SessionBus bus;
  const std::string ledger = screen.home() / "ledger.sqlite3";
  test::ScreenSession::prepare({{"init", "--timezone", "UTC"}, {"project", "add", "Atlas", "--kind", "internal"}});
  DiaryPeriod older, newer;
  {
    Database db = Schema::open(ledger);
    const Day today = DiaryStore::clock(db).workday(Values::nowMillis());
    newer = DiaryPeriod::containing(DiaryPeriod::Kind::month, today.adding(-31));
    older = DiaryPeriod::containing(DiaryPeriod::Kind::month, newer.first().adding(-1));
    DiaryStore::saveRoutine(db, "Atlas", {*UUID::parse(routine), DiaryAgent::claude, "Be brief.", std::nullopt,
                                          older.first().iso(), {}});
  }
  submitEntry(older.first().adding(9), "Parser fixed");
  submitEntry(newer.first().adding(9), "Docs written");
  const JSON params = JSON::object({{"project", "Atlas"}, {"period", older.key()}});
  const JSON work = call("get_diary_retro_work", params)["work"];
  JSON retro = params;
  retro.set("revision", work["revision"]);
  retro.set("entry", JSON::object({{"headline", "The parser month"},
                                   {"summary", "Rewrote the **parser** and fixed its tests."},
                                   {"highlights", "- Parser fixed\n- Two releases"},
                                   {"sections", JSON::array({JSON::object({{"title", "Waiting on"},
                                                                           {"text", "Review from Dana"}})})},
                                   {"sources", JSON::array({JSON::object({{"title", "PR 12"},
                                                                          {"url", "https://example.com/pr/12"}})})}}));
  ASSERT_EQ(call("submit_diary_retro", retro)["changed"], JSON(true));

  ASSERT_TRUE(screen.start()) << "no window titled Quillfen";
  ASSERT_EQ(test::ScreenSession::xdotool({"windowsize", "--sync", screen.window(), "1100", "900"}).status, 0);
  ASSERT_TRUE(test::ScreenSession::keys({"ctrl+3"}));
  ASSERT_TRUE(screen.waitUntil([](const QImage& image) { return test::amber(image) > 300; }, 30s, "diary-retro-page.png"))
      << "no agent pill";
  std::optional<QImage> months;
  for (int attempt = 0; attempt < 3 && !months; ++attempt) {
    // The filter pill, left of "Set up diary…": its last item is Atlas, whose own retrospectives the months then
    // show. The page is built again as snapshots land, which can swallow a click or the keys that choose: the
    // choice is made again until the months show Atlas's.
    const auto filterMenu = test::waitFor<std::string>(
        [&]() -> std::optional<std::string> {
          screen.click(screen.grab().width() - 210, 115);
          return screen.waitForPopup(5s);
        },
        40s);
    ASSERT_TRUE(filterMenu) << "no filter menu";
    ASSERT_TRUE(test::ScreenSession::keys({"Up", "Return"}));
    ASSERT_TRUE(test::waitFor<bool>([&]() -> std::optional<bool> {
      if (screen.shownWindows().size() == 1) return true;
      return std::nullopt;
    }, 10s)) << "the filter menu stayed open";
    // "Months", the second segment of the scale picker below the title.
    ASSERT_TRUE(screen.click(384, 189));
    months = screen.waitUntil(
        [](const QImage& image) { return test::accentDots(image) == 1 && requestPill(image); }, 20s,
        "diary-retro-months.png");
  }
  ASSERT_TRUE(months) << "not one dot, but " << test::accentDots(screen.grab());

  // The month without one asks for Atlas's retrospective: the request waits in the ledger for the agent's next run.
  // Asking again replaces the request, so a click a rebuilt page swallowed is simply made again.
  const QPoint pill = *requestPill(*months);
  const std::string expected = "Atlas|" + newer.key() + "\n";
  const auto requests = [&] { return test::runProgram({"sqlite3", ledger, "SELECT ifnull(project, '-'), target FROM diary_requests"}).out; };
  std::optional<bool> recorded;
  for (int attempt = 0; attempt < 3 && !recorded; ++attempt) {
    const auto shown = requestPill(screen.grab());
    ASSERT_TRUE(screen.click(shown ? shown->x() : pill.x(), shown ? shown->y() : pill.y()));
    recorded = test::waitFor<bool>([&]() -> std::optional<bool> {
      if (requests() == expected) return true;
      return std::nullopt;
    }, 10s);
  }
  ASSERT_TRUE(recorded) << requests();
  // The notice above the list moves the rows down.
  const auto noticed = screen.waitUntil(
      [&](const QImage& image) {
        const auto moved = requestPill(image);
        return moved && moved->y() > pill.y() + 20;
      },
      20s, "diary-retro-requested.png");
  ASSERT_TRUE(noticed) << "no notice above the list";
}

}  // namespace
}  // namespace pendrel
