// The built program on a virtual display over a ledger synced from three Codex sessions without a project:
// the Review page lists three rows, and a folder word typed into the toolbar's search keeps one; a word of a
// chat's title in the Codex application's state finds that chat.
#include <gtest/gtest.h>

#include <QImage>

#include <chrono>
#include <ctime>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/scoped_variable.h"
#include "tests/support/screen_session.h"

namespace pendrel {
namespace {

using namespace std::chrono_literals;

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

class ReviewScreen : public ::testing::Test {
 protected:
  // One Codex session in each folder, with the ids ...01, ...02 and so on, synced into a fresh ledger; then
  // the program, on its Review page. The Codex home is ~/.codex, with the global state given.
  bool startOnReview(const std::vector<std::string>& folders, const std::string& globalState = {}) {
    for (std::size_t i = 0; i < folders.size(); ++i) {
      const int slot = static_cast<int>(i) + 1;
      screen.home().write(".codex/sessions/rollout-" + std::to_string(i) + ".jsonl",
                          session(slot, folders[i], "00000000-0000-4000-8000-00000000000" + std::to_string(slot)));
    }
    if (!globalState.empty()) screen.home().write(".codex/.codex-global-state.json", globalState);
    test::ScreenSession::prepare({{"init", "--timezone", "UTC"}, {"sync"}});
    return screen.start() && screen.keys({"ctrl+4"});
  }

  // The rows the list shows once it shows `rows`, or after the wait.
  int showing(int rows, const char* artefact) {
    const auto shown = screen.waitUntil([&](const QImage& image) { return dividers(image) == rows; }, 40s, artefact);
    return dividers(shown.value_or(screen.grab()));
  }

  test::ScreenSession screen;
  const test::ScopedVariable noCodex{"CODEX_HOME", std::optional<std::string>()};
};

TEST_F(ReviewScreen, ThreeUnassignedRowsAndASearchThatKeepsOne) {
  ASSERT_TRUE(startOnReview({"alpha-site", "beta-api", "gamma-tools"})) << "no window titled Quillfen";
  EXPECT_EQ(showing(3, "review-three-rows.png"), 3);

  ASSERT_TRUE(screen.keys({"ctrl+k"}));
  ASSERT_TRUE(test::ScreenSession::type("beta", 50));
  EXPECT_EQ(showing(1, "review-searched.png"), 1);
}

// The program reads the Codex application's thread titles: a word of one chat's title finds its row alone.
TEST_F(ReviewScreen, ASearchFindsAChatByItsCodexTitle) {
  ASSERT_TRUE(startOnReview({"alpha-site", "beta-api"},
                            R"({"thread-titles": {"titles": {"00000000-0000-4000-8000-000000000002": "Quokka migration"}}})"))
      << "no window titled Quillfen";
  EXPECT_EQ(showing(2, "review-titled-rows.png"), 2);

  ASSERT_TRUE(screen.keys({"ctrl+k"}));
  ASSERT_TRUE(test::ScreenSession::type("quokka", 50));
  EXPECT_EQ(showing(1, "review-title-searched.png"), 1);
}

}  // namespace
}  // namespace pendrel
