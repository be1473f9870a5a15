// The built program on a virtual display: today's recorded blocks on the Timeline are assigned from their group's menu.
#include <gtest/gtest.h>

#include <QImage>
#include <chrono>
#include <ctime>

#include "tests/support/screen_session.h"

namespace pendrel {
namespace {

using namespace std::chrono_literals;

constexpr std::int64_t minute = 60'000;

std::string block(const std::string& id, std::int64_t start, std::int64_t end) {
  return R"({"id":")" + id + R"(","app_id":"org.example.Editor","app_name":"Editor","started_at":)" +
         std::to_string(start) + R"(,"ended_at":)" + std::to_string(end) + R"(,"closed":true})";
}

// The lowest spot of the unassigned orange in the image: the icon of the entries' group, below the calendar.
std::optional<QPoint> lowestOrange(const QImage& image) {
  for (int y = image.height() - 1; y >= 0; --y) {
    for (int x = 0; x < image.width() / 2; ++x) {
      // The symbol's thin stroke is blended at its edges: near orange will do.
      const QColor pixel = image.pixelColor(x, y);
      if (pixel.red() > 230 && pixel.green() > 120 && pixel.green() < 185 && pixel.blue() < 90) return QPoint(x, y);
    }
  }
  return std::nullopt;
}

// The rightmost pixel of the row in a control colour: the end of the menu's capsule on the group's line.
std::optional<int> menuEnd(const QImage& image, int y) {
  for (int x = image.width() - 1; x > image.width() / 2; --x) {
    const QColor pixel = image.pixelColor(x, y);
    if (pixel == QColor(0x2A2A2E) || pixel == QColor(0xEFEEEB)) return x;
  }
  return std::nullopt;
}

// Where the group's menu is clicked on the image: on its capsule, level with the group's icon, when both show in the
// lower part of the window.
std::optional<QPoint> menuSpot(const QImage& image) {
  const std::optional<QPoint> orange = lowestOrange(image);
  if (!orange || orange->y() < image.height() / 3) return std::nullopt;
  const std::optional<int> end = menuEnd(image, orange->y());
  if (!end) return std::nullopt;
  return QPoint(*end - 12, orange->y());
}

TEST(TimelineScreen, TheGroupsAssignMenuAssignsTodaysBlocksToTheProject) {
  test::ScreenSession screen({.screen = "1280x900x24", .demo = "1"});
  test::ScreenSession::prepare({{"init", "--timezone", "UTC"}, {"project", "add", "Site", "--kind", "internal"}});
  // Two closed blocks of one app early today in UTC: one unassigned group.
  const std::int64_t now =
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch()).count();
  const std::int64_t midnight = now - now % (24 * 60 * minute);
  const std::int64_t first = midnight + std::min<std::int64_t>((now - midnight) / 2, 60 * minute);
  test::ProgramOptions input;
  input.input = "[" + block("0b6f4c3e-1d2a-4e5f-8a9b-0c1d2e3f4a5b", first, first + minute) + "," +
                block("5d7e9f10-2b3c-4d5e-9f60-718293a4b5c6", first + 2 * minute, first + 3 * minute) + "]";
  test::ScreenSession::cliOk({"focus", "record"}, input);

  ASSERT_TRUE(screen.start()) << "no window titled Quillfen";
  ASSERT_TRUE(screen.keys({"ctrl+2"}));

  // The entries lie below the calendar: the page is scrolled down, beside the calendar, until their group shows.
  const auto groupShown = [&](const std::string& artefact) {
    return screen.waitUntil(
        [&](const QImage& image) {
          if (menuSpot(image)) return true;
          test::ScreenSession::xdotool({"mousemove", "--window", screen.window(), "240", "400"});
          test::ScreenSession::xdotool({"click", "--repeat", "5", "--delay", "30", "5"});
          return false;
        },
        60s, artefact);
  };
  ASSERT_TRUE(groupShown("timeline-entries.png")) << "no group line with a menu";
  const std::string today = [&] {
    const std::time_t seconds = std::time_t(now / 1000);
    char text[16];
    std::strftime(text, sizeof text, "%Y-%m-%d", std::gmtime(&seconds));
    return std::string(text);
  }();
  const auto onSite = [&]() -> std::optional<std::string> {
    const test::ProgramRun run = test::ScreenSession::cli({"focus", "timeline", "--day", today});
    std::size_t count = 0;
    for (std::size_t at = run.out.find("\"Site\""); at != std::string::npos; at = run.out.find("\"Site\"", at + 1)) ++count;
    if (count < 2) return std::nullopt;
    return run.out;
  };
  // The page moves after the grab that found the group (wheel turns still queued, a new snapshot laid out a
  // little shorter for a moment), and a click while the page settles opens no menu: the group is found on a
  // fresh grab and its menu clicked until it shows, and its first item (the project) chosen, until the blocks move.
  const auto assigned = test::waitFor<std::string>(
      [&]() -> std::optional<std::string> {
        const std::optional<QImage> shown = groupShown("timeline-group.png");
        const std::optional<QPoint> spot = shown ? menuSpot(*shown) : std::nullopt;
        if (!spot || !screen.click(spot->x(), spot->y()) || !screen.waitForPopup(5s)) return std::nullopt;
        EXPECT_TRUE(test::ScreenSession::save(screen.grab(test::Grab::screen), "timeline-menu.png"));
        if (!screen.keys({"Down", "Return"})) return std::nullopt;
        return test::waitFor<std::string>(onSite, 10s);
      },
      60s);
  EXPECT_TRUE(test::ScreenSession::save(screen.grab(), "timeline-assigned.png"));
  ASSERT_TRUE(assigned) << "the blocks were not assigned to Site";
}

}  // namespace
}  // namespace pendrel
