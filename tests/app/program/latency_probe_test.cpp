// The latency probe: one line a second, and a GUI thread kept busy shows as a long gap.
#include "app/program/latency_probe.h"

#include <gtest/gtest.h>

#include <QTimer>
#include <fstream>
#include <thread>

#include "tests/app/process_events_until.h"
#include "tests/app/qt_application.h"
#include "tests/support/temp_folder.h"

namespace pendrel {
namespace {

TEST(LatencyProbeTest, ABusyGuiThreadShowsAsTheLongestGapOfItsSecond) {
  test::application();
  test::TempFolder temp;
  const std::string log = temp / "latency.log";
  LatencyProbe probe(log);
  QTimer::singleShot(300, [] { std::this_thread::sleep_for(std::chrono::milliseconds(60)); });
  std::vector<std::array<long long, 4>> lines;
  ASSERT_TRUE(test::processEventsUntil(
      [&] {
        lines.clear();
        std::ifstream file(log);
        std::array<long long, 4> line{};
        while (file >> line[0] >> line[1] >> line[2] >> line[3]) lines.push_back(line);
        return lines.size() >= 2;
      },
      10000, 50));
  const auto now = std::chrono::duration_cast<std::chrono::milliseconds>(
                       std::chrono::system_clock::now().time_since_epoch()).count();
  EXPECT_LE(lines[0][0], now);
  EXPECT_GT(lines[0][0], now - 5000);
  // Counts and medians of a 4 ms timer; the second with the sleep has a gap of at least its 60 ms.
  EXPECT_GT(lines[0][1], 10);
  EXPECT_GE(lines[0][2], 3000);
  EXPECT_GE(lines[0][3], 60000);
  EXPECT_LE(lines[0][2], lines[0][3]);
}

}  // namespace
}  // namespace pendrel
