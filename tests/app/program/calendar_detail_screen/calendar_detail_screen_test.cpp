// The built program on a virtual display: a calendar block's editor assigns it and, with the tick, last week's block too.
#include <gtest/gtest.h>

#include <QImage>

#include <chrono>
#include <ctime>
#include <thread>

#include "tests/support/screen_session.h"

namespace pendrel {
namespace {

using namespace std::chrono_literals;

constexpr std::int64_t minute = 60'000;
constexpr std::int64_t day = 24 * 60 * minute;

std::string chromeBlock(const std::string& id, std::int64_t start, std::int64_t end) {
  return R"({"id":")" + id + R"(","app_id":"com.google.Chrome","app_name":"Google Chrome","started_at":)" +
         std::to_string(start) + R"(,"ended_at":)" + std::to_string(end) + R"(,"closed":true})";
}

std::string isoDay(std::int64_t millis) {
  const std::time_t seconds = std::time_t(millis / 1000);
  char text[16];
  std::strftime(text, sizeof text, "%Y-%m-%d", std::gmtime(&seconds));
  return text;
}

// The calendar's now line, one pixel high: the first row from the top with long runs of the accent colour,
// from the first track (your time) to the last. A toast can lie over its middle, so the line reaches from the
// first long run's start to the last one's end. At a fractional height the line is blended over two rows with
// the light background, so a row counts where the accent's violet at least half shows.
std::optional<QRect> nowLine(const QImage& image) {
  const auto near = [](const QColor& pixel) {
    return pixel.blue() - pixel.red() >= 55 && pixel.blue() - pixel.green() >= 55;
  };
  for (int y = 0; y < image.height(); ++y) {
    std::optional<int> left;
    int right = 0;
    int run = 0;
    for (int x = 0; x <= image.width(); ++x) {
      if (x < image.width() && near(image.pixelColor(x, y))) {
        ++run;
        continue;
      }
      if (run >= 80) {
        if (!left) left = x - run;
        right = x;
      }
      run = 0;
    }
    if (left) return QRect(*left, y, right - *left, 1);
  }
  return std::nullopt;
}

TEST(CalendarDetailScreen, TheBlockEditorAssignsTodaysBlockAndWithTheTickLastWeeksToo) {
  test::ScreenSession screen({.screen = "1280x900x24", .demo = "1"});
  test::ScreenSession::prepare({{"init", "--timezone", "UTC"}, {"project", "add", "Site", "--kind", "internal"}});
  // Today's block ends half an hour before now, so it stands alone above the now line; last week's lies
  // seven days earlier. Both are closed and unassigned. The calendar reaches to the hour after its last block
  // ends, so early in an hour the block ends just after the hour began, or the now line would lie beyond it.
  const std::int64_t now =
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch()).count();
  const std::int64_t midnight = now - now % day;
  const std::int64_t hourStart = now - now % (60 * minute);
  const std::int64_t end =
      std::max(midnight + 41 * minute, std::min(now, std::max(now - 30 * minute, hourStart + minute / 6)));
  const std::int64_t start = end - 40 * minute;
  test::ProgramOptions input;
  input.input = "[" + chromeBlock("1a2b3c4d-0000-4000-8000-00000000000a", start, end) + "," +
                chromeBlock("1a2b3c4d-0000-4000-8000-00000000000b", start - 7 * day, end - 7 * day) + "]";
  const test::ProgramRun recorded = test::ScreenSession::cli({"focus", "record"}, input);
  ASSERT_EQ(recorded.status, 0) << recorded.err;

  ASSERT_TRUE(screen.start()) << "no window titled Quillfen";
  ASSERT_TRUE(test::ScreenSession::keys({"ctrl+2"}));

  // The page opens on the working hours: a now line outside them, or too near an edge for the block above it, is
  // brought in with the wheel over the calendar, up before noon and down after.
  const bool afternoon = now % day >= 12 * 60 * minute;
  const auto wheel = [&](bool down) {
    test::ScreenSession::xdotool({"mousemove", "--window", screen.window(), "600", "600", "click", down ? "5" : "4"});
  };
  // Early in the day the line cannot come that far down: midnight is the calendar's top row, and then the block,
  // which starts after midnight, is in view. The top is known once turns of the wheel up leave the line where it
  // was (several, as a grab can come before the turn's repaint).
  int unmovedTurnsUp = 0;
  std::optional<int> rowBeforeTurnUp;
  const auto line = test::waitFor<std::pair<QImage, QRect>>([&]() -> std::optional<std::pair<QImage, QRect>> {
    QImage image = screen.grab();
    const auto found = nowLine(image);
    if (!found) {
      wheel(afternoon);
      return std::nullopt;
    }
    if (found->y() > image.height() - 40) {
      wheel(true);
      return std::nullopt;
    }
    if (found->y() < 450) {
      unmovedTurnsUp = rowBeforeTurnUp == found->y() ? unmovedTurnsUp + 1 : 0;
      if (unmovedTurnsUp < 5) {
        rowBeforeTurnUp = found->y();
        wheel(false);
        return std::nullopt;
      }
    }
    return std::pair(image, *found);
  }, 60s);
  if (!line) {
    EXPECT_TRUE(test::ScreenSession::save(screen.grab(), "calendar-detail-day.png"));
  }
  ASSERT_TRUE(line) << "no now line on the calendar";
  EXPECT_TRUE(test::ScreenSession::save(line->first, "calendar-detail-day.png"));

  // The block's middle: 48 points an hour, so its middle lies 40 points above a line it ends 30 minutes before.
  const int blockY = line->second.y() - int(double(now - (start + end) / 2) / (60 * minute) * 48);
  // Early in the day the block still runs at the now line and covers that line's part on your track: the line
  // found is then the billing track's part, and the block lies to its left.
  const int blockX = end > now ? line->second.x() - 100 : line->second.x() + 40;
  ASSERT_EQ(test::ScreenSession::xdotool(
                {"mousemove", "--window", screen.window(), std::to_string(blockX), std::to_string(blockY)})
                .status,
            0);
  // The inspector takes the right of the page: the calendar, and its now line, narrow. A click that came
  // before the window took input is made again; a tooltip that covers the block first is waited out.
  const auto opened = test::waitFor<QImage>([&]() -> std::optional<QImage> {
    test::ScreenSession::xdotool({"click", "1"});
    std::this_thread::sleep_for(700ms);
    QImage image = screen.grab();
    const auto narrowed = nowLine(image);
    if (!narrowed || narrowed->right() > line->second.right() - 100) return std::nullopt;
    return image;
  }, 30s);
  ASSERT_TRUE(opened) << "no block editor in the inspector";
  EXPECT_TRUE(test::ScreenSession::save(*opened, "calendar-detail-editor.png"));

  // The picker has the keyboard: Down picks the first project; Tab reaches the tick, Space ticks it.
  ASSERT_TRUE(test::ScreenSession::keys({"Down", "Tab", "space"}));
  std::this_thread::sleep_for(700ms);
  EXPECT_TRUE(test::ScreenSession::save(screen.grab(), "calendar-detail-ticked.png"));
  ASSERT_TRUE(test::ScreenSession::keys({"Return"}));

  const std::string today = isoDay(start);
  const std::string lastWeek = isoDay(start - 7 * day);
  const auto assigned = test::waitFor<bool>([&]() -> std::optional<bool> {
    for (const std::string& shown : {today, lastWeek}) {
      const test::ProgramRun run = test::ScreenSession::cli({"focus", "timeline", "--day", shown});
      if (run.out.find("\"project\": \"Site\"") == std::string::npos) return std::nullopt;
    }
    return true;
  }, 30s);
  std::this_thread::sleep_for(700ms);
  EXPECT_TRUE(test::ScreenSession::save(screen.grab(), "calendar-detail-saved.png"));
  ASSERT_TRUE(assigned) << "both blocks were not assigned to Site";

  const test::ProgramRun config = test::ScreenSession::cli({"focus", "config"});
  ASSERT_EQ(config.status, 0) << config.err;
  EXPECT_NE(config.out.find(R"("keyword": "Google Chrome",)"), std::string::npos) << config.out;
  EXPECT_NE(config.out.find(R"("app_id": "com.google.Chrome")"), std::string::npos) << config.out;
}

}  // namespace
}  // namespace pendrel
