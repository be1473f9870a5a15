// The built program on a virtual display: the Reports page previews last month's billable work and exports its PDF.
#include <gtest/gtest.h>

#include <QImage>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <thread>

#include "tests/support/screen_session.h"

namespace pendrel {
namespace {

using namespace std::chrono_literals;

// 10:00 UTC on the 10th of last month.
std::string lastMonth() {
  const std::time_t now = std::time(nullptr);
  std::tm day = *std::gmtime(&now);
  day.tm_mon -= 1;
  if (day.tm_mon < 0) {
    day.tm_mon = 11;
    day.tm_year -= 1;
  }
  char text[64];
  std::strftime(text, sizeof text, "%Y-%m-10T10:00:00", &day);
  return text;
}

// Dark pixels on white in the columns from left to right: the rendered page has its text on it.
bool hasText(const QImage& image, int left, int right) {
  for (int y = 0; y < image.height(); ++y) {
    for (int x = left + 2; x <= right - 2; ++x) {
      if (image.pixelColor(x, y).lightness() >= 80) continue;
      if (image.pixelColor(x - 2, y) == Qt::white || image.pixelColor(x + 2, y) == Qt::white) return true;
    }
  }
  return false;
}

// The preview: a run of pure white (the page) between stretches of the light preview background, with the
// report's dark text drawn on it.
bool showsPageOnBackground(const QImage& image) {
  const QColor background(0xE6, 0xE4, 0xE0);
  for (int y = image.height() / 3; y < image.height() * 2 / 3; y += 10) {
    int left = -1;
    int white = 0;
    for (int x = 0; x < image.width(); ++x) {
      const QColor pixel = image.pixelColor(x, y);
      if (pixel == background) {
        if (left >= 0 && white > 200) return hasText(image, left + 1, x - 1);
        left = x;
        white = 0;
      } else if (left >= 0 && pixel == Qt::white) {
        ++white;
      }
    }
  }
  return false;
}

std::vector<std::string> pdfsIn(const std::string& folder) {
  std::vector<std::string> found;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
    if (entry.path().extension() == ".pdf") found.push_back(entry.path().string());
  }
  return found;
}

TEST(ReportsScreen, TheReportsPagePreviewsAndExportsTheBillableClientsMonth) {
  test::ScreenSession screen({.screen = "1280x900x24"});
  test::ScreenSession::prepare({
      {"init", "--timezone", "UTC"},
      {"client", "save", "--", "Acme"},
      {"client", "save", "--", "Beta"},
      {"project", "add", "Site", "--client", "Acme", "--kind", "internal"},
      {"project", "add", "Web", "--client", "Beta", "--kind", "billable"},
      {"billing", "set", "--client=Beta", "--human-rate=80"},
      {"time", "Web", "--minutes", "90", "--at", lastMonth()},
  });
  ASSERT_TRUE(screen.start({{"QUILLFEN_APPEARANCE", "light"}})) << "no window titled Quillfen";

  // The Reports page, once its preview shows a page.
  const auto preview = screen.waitUntil(
      [](const QImage& image) {
        if (showsPageOnBackground(image)) return true;
        test::ScreenSession::keys({"ctrl+5"});
        return false;
      },
      60s, "reports-page.png");
  ASSERT_TRUE(preview) << "no white page on the preview background";

  // Ctrl+E asks where to write the PDF; the path is typed over the suggested name.
  const std::string exported = screen.home() / "exports/beta.pdf";
  std::filesystem::create_directories(screen.home() / "exports");
  ASSERT_TRUE(test::ScreenSession::keys({"ctrl+e"}));
  std::this_thread::sleep_for(2s);
  test::ScreenSession::save(screen.grab(test::Grab::screen), "reports-save-dialog.png");
  ASSERT_TRUE(test::ScreenSession::keys({"ctrl+a"}));
  ASSERT_TRUE(test::ScreenSession::type(exported, 20));
  std::this_thread::sleep_for(1s);
  // A first Return may only close the name completion's list.
  bool written = false;
  for (int tries = 0; tries < 2 && !written; ++tries) {
    ASSERT_TRUE(test::ScreenSession::keys({"Return"}));
    written = test::waitFor<bool>(
                  [&]() -> std::optional<bool> {
                    return std::filesystem::exists(exported) ? std::optional(true) : std::nullopt;
                  },
                  10s)
                  .has_value();
  }
  test::ScreenSession::save(screen.grab(), "reports-exported.png");
  ASSERT_TRUE(written) << "no PDF at " << exported;
  const test::ProgramRun text = test::runProgram({"pdftotext", exported, "-"});
  ASSERT_EQ(text.status, 0) << text.err;
  EXPECT_NE(text.out.find("Work report"), std::string::npos) << text.out;
  EXPECT_NE(text.out.find("Beta"), std::string::npos) << text.out;
  // The strip's amount: an hour and a half at 80.
  EXPECT_NE(text.out.find("\u20AC120.00"), std::string::npos) << text.out;

  // Escape in the dialog writes nothing.
  ASSERT_TRUE(test::ScreenSession::keys({"ctrl+e"}));
  std::this_thread::sleep_for(2s);
  ASSERT_TRUE(test::ScreenSession::keys({"Escape"}));
  std::this_thread::sleep_for(1s);
  EXPECT_EQ(pdfsIn(screen.home().path()), std::vector<std::string>{exported});
}

}  // namespace
}  // namespace pendrel
