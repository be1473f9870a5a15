// The built program on a virtual display: today's recorded blocks on the Timeline are assigned from their group's menu.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <chrono>
#include <ctime>
#include <thread>

#include "tests/support/run_program.h"
#include "tests/support/screen_home.h"
#include "tests/support/virtual_display.h"

namespace pendrel {
namespace {

using namespace std::chrono_literals;

constexpr std::int64_t minute = 60'000;

std::string program(const std::string& name) { return std::string(PENDREL_BIN_DIR) + "/" + name; }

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

TEST(TimelineScreen, TheGroupsAssignMenuAssignsTodaysBlocksToTheProject) {
  const test::VirtualDisplay display("1280x900x24", true);
  static int argc = 1;
  static char name[] = "timeline-screen-test";
  static char* argv[] = {name, nullptr};
  QGuiApplication grabber(argc, argv);

  const test::ScreenHome home("1");
  for (auto words : std::vector<std::vector<std::string>>{{"init", "--timezone", "UTC"},
                                                          {"project", "add", "Site", "--kind", "internal"}}) {
    words.insert(words.begin(), program("PendrelCLI"));
    const test::ProgramRun run = test::runProgram(words);
    ASSERT_EQ(run.status, 0) << run.err;
  }
  // Two closed blocks of one app early today in UTC: one unassigned group.
  const std::int64_t now =
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch()).count();
  const std::int64_t midnight = now - now % (24 * 60 * minute);
  const std::int64_t first = midnight + std::min<std::int64_t>((now - midnight) / 2, 60 * minute);
  test::ProgramOptions input;
  input.input = "[" + block("0b6f4c3e-1d2a-4e5f-8a9b-0c1d2e3f4a5b", first, first + minute) + "," +
                block("5d7e9f10-2b3c-4d5e-9f60-718293a4b5c6", first + 2 * minute, first + 3 * minute) + "]";
  const test::ProgramRun recorded = test::runProgram({program("PendrelCLI"), "focus", "record"}, input);
  ASSERT_EQ(recorded.status, 0) << recorded.err;

  test::BackgroundProgram quillfen({program("Quillfen")});
  const auto window = test::waitForWindow("Quillfen", 30s);
  ASSERT_TRUE(window) << "no window titled Quillfen";
  const unsigned long id = std::stoul(*window);
  ASSERT_EQ(test::runProgram({"xdotool", "windowactivate", "--sync", *window}).status, 0);
  const auto grab = [&] { return grabber.primaryScreen()->grabWindow(id).toImage(); };
  ASSERT_EQ(test::runProgram({"xdotool", "key", "--clearmodifiers", "ctrl+2"}).status, 0);

  // The entries lie below the calendar: the page is scrolled down, beside the calendar, until their group shows.
  ASSERT_EQ(test::runProgram({"xdotool", "mousemove", "--window", *window, "240", "400"}).status, 0);
  const auto spot = test::waitFor<std::pair<QImage, QPoint>>([&]() -> std::optional<std::pair<QImage, QPoint>> {
    test::runProgram({"xdotool", "click", "--repeat", "5", "--delay", "30", "5"});
    QImage image = grab();
    const auto orange = lowestOrange(image);
    if (!orange || orange->y() < image.height() / 3 || !menuEnd(image, orange->y())) return std::nullopt;
    return std::pair(image, *orange);
  }, 60s);
  if (!spot) {
    EXPECT_TRUE(grab().save(QString::fromStdString(test::artefact("timeline-day.png"))));
  }
  ASSERT_TRUE(spot) << "no group line with a menu";
  EXPECT_TRUE(spot->first.save(QString::fromStdString(test::artefact("timeline-entries.png"))));
  const int y = spot->second.y();
  const int x = *menuEnd(spot->first, y) - 12;
  ASSERT_EQ(test::runProgram({"xdotool", "mousemove", "--window", *window, std::to_string(x), std::to_string(y)}).status,
            0);
  ASSERT_EQ(test::runProgram({"xdotool", "click", "1"}).status, 0);
  std::this_thread::sleep_for(700ms);
  EXPECT_TRUE(grabber.primaryScreen()->grabWindow(0).save(QString::fromStdString(test::artefact("timeline-menu.png"))));
  // The menu's first item is the project.
  ASSERT_EQ(test::runProgram({"xdotool", "key", "Down", "Return"}).status, 0);

  const std::string today = [&] {
    const std::time_t seconds = std::time_t(now / 1000);
    char text[16];
    std::strftime(text, sizeof text, "%Y-%m-%d", std::gmtime(&seconds));
    return std::string(text);
  }();
  const auto assigned = test::waitFor<std::string>([&]() -> std::optional<std::string> {
    const test::ProgramRun run = test::runProgram({program("PendrelCLI"), "focus", "timeline", "--day", today});
    std::size_t count = 0;
    for (std::size_t at = run.out.find("\"Site\""); at != std::string::npos; at = run.out.find("\"Site\"", at + 1)) ++count;
    if (count < 2) return std::nullopt;
    return run.out;
  }, 20s);
  EXPECT_TRUE(grab().save(QString::fromStdString(test::artefact("timeline-assigned.png"))));
  ASSERT_TRUE(assigned) << "the blocks were not assigned to Site";
}

}  // namespace
}  // namespace pendrel
