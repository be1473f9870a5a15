// The built program on a virtual display: blocks recorded today show in the Today panel's calendar in their projects' colours.
#include <gtest/gtest.h>

#include <QImage>
#include <chrono>

#include "tests/support/screen_session.h"

namespace pendrel {
namespace {

using namespace std::chrono_literals;

constexpr std::int64_t hour = 3'600'000;

// The pixels of exactly one colour in the right half of the image (the Today panel's column), as a bounding box.
std::optional<QRect> spotOf(const QImage& image, const QColor& color) {
  QRect box;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = image.width() / 2; x < image.width(); ++x) {
      if (image.pixelColor(x, y) == color) box |= QRect(x, y, 1, 1);
    }
  }
  return box.isNull() ? std::nullopt : std::optional(box);
}

std::string block(const std::string& id, std::int64_t start, std::int64_t end, const std::string& project) {
  return R"({"id":")" + id + R"(","app_id":"org.example.Editor","app_name":"Editor","started_at":)" +
         std::to_string(start) + R"(,"ended_at":)" + std::to_string(end) +
         R"(,"closed":true,"match":{"project":")" + project + R"(","field":"app","keyword":"Editor"}})";
}

TEST(TodayScreen, RecordedBlocksShowInTheirProjectColoursTwoHoursApart) {
  test::ScreenSession screen({.screen = "1600x1000x24", .windowManager = false, .demo = "1"});
  const QColor site("#FF2D55");
  const QColor garden("#00C7BE");
  test::ScreenSession::prepare({
      {"init", "--timezone", "UTC"},
      {"project", "add", "Site", "--kind", "internal"},
      {"project", "add", "Garden", "--kind", "internal"},
      {"appearance", "--project=Site", "--color=" + site.name().toStdString()},
      {"appearance", "--project=Garden", "--color=" + garden.name().toStdString()},
  });
  // Two blocks today in UTC, the Garden one two hours after the Site one, both in the calendar's first screen.
  const std::int64_t now =
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch()).count();
  const std::int64_t midnight = now - now % (24 * hour);
  const std::int64_t first = midnight + std::max<std::int64_t>(0, (now - midnight) / hour - 4) * hour;
  test::ProgramOptions input;
  input.input = "[" + block("0b6f4c3e-1d2a-4e5f-8a9b-0c1d2e3f4a5b", first, first + hour, "Site") + "," +
                block("5d7e9f10-2b3c-4d5e-9f60-718293a4b5c6", first + 2 * hour, first + 3 * hour, "Garden") + "]";
  test::ScreenSession::cliOk({"focus", "record"}, input);

  ASSERT_TRUE(screen.start()) << "no window titled Quillfen";
  // Both blocks' dots drawn: the day has loaded and the project colours are known.
  const auto shown = screen.waitUntil(
      [&](const QImage& image) { return spotOf(image, site) && spotOf(image, garden); }, 40s,
      "today-panel-calendar.png");
  ASSERT_TRUE(shown) << "the blocks' colours never showed in the Today panel";
  const QRect siteDot = *spotOf(*shown, site);
  const QRect gardenDot = *spotOf(*shown, garden);
  // The dots lie in one column, 2 hours × 48 points apart, and each is the 6-point dot of its block.
  EXPECT_EQ(gardenDot.left(), siteDot.left());
  EXPECT_EQ(gardenDot.center().y() - siteDot.center().y(), 96);
  EXPECT_LE(siteDot.width(), 6);
  EXPECT_LE(siteDot.height(), 6);
}

}  // namespace
}  // namespace pendrel
