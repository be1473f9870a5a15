// The built program on a virtual display over a ledger synced from three Codex sessions without a project:
// the Review page lists three rows, and a folder word typed into the toolbar's search keeps one.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>

#include <chrono>
#include <ctime>
#include <fstream>
#include <sstream>

#include "tests/support/run_program.h"
#include "tests/support/scoped_variable.h"
#include "tests/support/screen_home.h"
#include "tests/support/virtual_display.h"
#include "tests/support/wait_for.h"

namespace pendrel {
namespace {

using namespace std::chrono_literals;

std::string program(const std::string& name) { return std::string(PENDREL_BIN_DIR) + "/" + name; }

std::string replaced(std::string text, const std::string& from, const std::string& to) {
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
  return text;
}

// The fixture's Codex session (four minutes from 08:00 on 1 April 2025) moved into the last hour,
// `slot` tens of minutes past it, in the folder and under the session id given.
std::string session(int slot, const std::string& folder, const std::string& id) {
  std::ifstream file(std::string(PENDREL_FIXTURES_DIR) + "/agents/codex/rollout.jsonl");
  std::stringstream text;
  text << file.rdbuf();
  const std::time_t hourAgo = std::time(nullptr) - 3600;
  std::tm utc{};
  gmtime_r(&hourAgo, &utc);
  char prefix[32];
  std::strftime(prefix, sizeof prefix, "%Y-%m-%dT%H:", &utc);
  std::string moved = replaced(text.str(), "2025-04-01T08:0", prefix + std::to_string(slot));
  moved = replaced(moved, "/nonexistent-quillfen/codex", "/nonexistent-quillfen/" + folder);
  return replaced(moved, "\"sess-1\"", "\"" + id + "\"");
}

// Horizontal lines one pixel high and at least 600 long: the dividers under the list's rows.
int dividers(const QImage& image) {
  int count = 0;
  for (int y = 2; y < image.height() - 2; ++y) {
    int run = 0;
    int longest = 0;
    for (int x = 0; x < image.width(); ++x) {
      const QColor here = image.pixelColor(x, y);
      const bool line = here != image.pixelColor(x, y - 2) && here != image.pixelColor(x, y + 2) &&
                        image.pixelColor(x, y - 2) == image.pixelColor(x, y + 2) &&
                        (x == 0 || here == image.pixelColor(x - 1, y));
      run = line ? run + 1 : 0;
      longest = std::max(longest, run);
    }
    if (longest >= 600) ++count;
  }
  return count;
}

TEST(ReviewScreen, ThreeUnassignedRowsAndASearchThatKeepsOne) {
  const test::VirtualDisplay display("1280x800x24", true);
  static int argc = 1;
  static char name[] = "review-screen-test";
  static char* argv[] = {name, nullptr};
  QGuiApplication grabber(argc, argv);

  const test::ScreenHome home;
  const test::ScopedVariable noCodex("CODEX_HOME", std::optional<std::string>());
  const char* folders[] = {"alpha-site", "beta-api", "gamma-tools"};
  for (int i = 0; i < 3; ++i) {
    home.write(".codex/sessions/rollout-" + std::to_string(i) + ".jsonl",
               session(i + 1, folders[i], "00000000-0000-4000-8000-00000000000" + std::to_string(i + 1)));
  }
  for (auto words : std::vector<std::vector<std::string>>{{"init", "--timezone", "UTC"}, {"sync"}}) {
    words.insert(words.begin(), program("PendrelCLI"));
    const test::ProgramRun run = test::runProgram(words);
    ASSERT_EQ(run.status, 0) << run.err;
  }

  test::BackgroundProgram quillfen({program("Quillfen")});
  const auto window = test::waitForWindow("Quillfen", 30s);
  ASSERT_TRUE(window) << "no window titled Quillfen";
  const unsigned long id = std::stoul(*window);
  ASSERT_EQ(test::runProgram({"xdotool", "windowactivate", "--sync", *window}).status, 0);
  const auto grab = [&] { return grabber.primaryScreen()->grabWindow(id).toImage(); };
  const auto showing = [&](int rows, const char* artefact) {
    const auto shown = test::waitFor<QImage>(
        [&]() -> std::optional<QImage> {
          QImage image = grab();
          if (dividers(image) != rows) return std::nullopt;
          return image;
        },
        40s);
    const QImage image = shown.value_or(grab());
    EXPECT_TRUE(image.save(QString::fromStdString(test::artefact(artefact))));
    return dividers(image);
  };

  ASSERT_EQ(test::runProgram({"xdotool", "key", "--clearmodifiers", "ctrl+4"}).status, 0);
  EXPECT_EQ(showing(3, "review-three-rows.png"), 3);

  ASSERT_EQ(test::runProgram({"xdotool", "key", "--clearmodifiers", "ctrl+k"}).status, 0);
  ASSERT_EQ(test::runProgram({"xdotool", "type", "--delay", "50", "beta"}).status, 0);
  EXPECT_EQ(showing(1, "review-searched.png"), 1);
}

}  // namespace
}  // namespace pendrel
