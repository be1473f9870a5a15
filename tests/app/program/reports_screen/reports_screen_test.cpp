// The built program on a virtual display: the Reports page previews last month's billable work and exports its PDF.
#include <gtest/gtest.h>

#include <QImage>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <regex>
#include <thread>
#include <utility>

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

// Ctrl+E, then the path typed over the suggested name in the save dialog; true once the file is there.
bool exportPdf(const test::ScreenSession& screen, const std::string& path, const std::string& artefacts) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  if (!test::ScreenSession::keys({"ctrl+e"})) return false;
  std::this_thread::sleep_for(2s);
  test::ScreenSession::save(screen.grab(test::Grab::screen), artefacts + "-save-dialog.png");
  if (!test::ScreenSession::keys({"ctrl+a"}) || !test::ScreenSession::type(path, 20)) return false;
  std::this_thread::sleep_for(1s);
  // A first Return may only close the name completion's list.
  bool written = false;
  for (int tries = 0; tries < 2 && !written; ++tries) {
    if (!test::ScreenSession::keys({"Return"})) return false;
    written = test::waitFor<bool>(
                  [&]() -> std::optional<bool> {
                    return std::filesystem::exists(path) ? std::optional(true) : std::nullopt;
                  },
                  10s)
                  .has_value();
  }
  test::ScreenSession::save(screen.grab(), artefacts + "-exported.png");
  return written;
}

// The ledger of one billable and one internal client, with an hour and a half of billable work last month.
void prepareLedger() {
  test::ScreenSession::prepare({
      {"init", "--timezone", "UTC"},
      {"client", "save", "--", "Acme"},
      {"client", "save", "--", "Beta"},
      {"project", "add", "Site", "--client", "Acme", "--kind", "internal"},
      {"project", "add", "Web", "--client", "Beta", "--kind", "billable"},
      {"billing", "set", "--client=Beta", "--human-rate=80"},
      {"time", "Web", "--minutes", "90", "--at", lastMonth()},
  });
}

// Ctrl+5 until the Reports page's preview shows its page.
std::optional<QImage> openReports(const test::ScreenSession& screen, const std::string& artefact) {
  return screen.waitUntil(
      [](const QImage& image) {
        if (showsPageOnBackground(image)) return true;
        test::ScreenSession::keys({"ctrl+5"});
        return false;
      },
      60s, artefact);
}

// The options column's left edge: the column is 360 wide and stands 20 before the preview's background.
std::optional<int> columnLeft(const QImage& image) {
  const QColor background(0xE6, 0xE4, 0xE0);
  for (int x = 0; x < image.width(); ++x) {
    if (image.pixelColor(x, image.height() / 2) == background) return x - 380;
  }
  return std::nullopt;
}

// Runs of rows with dark pixels in the column's text area, from the card's bottom upwards, as (top, bottom).
std::vector<std::pair<int, int>> textBandsUpwards(const QImage& image, int left) {
  const QColor chrome(0x11, 0x11, 0x13);
  int y = image.height() - 1;
  while (y > 0 && image.pixelColor(left + 100, y) == chrome) --y;
  std::vector<std::pair<int, int>> bands;
  // The lowest row of the run being read; 0, a row never scanned, while none is.
  int bottom = 0;
  for (y -= 4; y > 0; --y) {
    bool dark = false;
    for (int x = left + 19; x < left + 200 && !dark; ++x) dark = image.pixelColor(x, y).lightness() < 90;
    if (dark && bottom == 0) bottom = y;
    if (!dark && bottom != 0) {
      bands.emplace_back(y + 1, bottom);
      bottom = 0;
    }
  }
  return bands;
}

// Scrolls the options column to its end with the mouse wheel.
void scrollColumnToEnd(const test::ScreenSession& screen, int left, int y) {
  test::ScreenSession::xdotool({"mousemove", "--window", screen.window(), std::to_string(left + 150),
                                std::to_string(y), "click", "--repeat", "40", "--delay", "20", "5"});
}

// The first row below `from` where the column shows the field colour of a closed text field or area.
std::optional<int> fieldBelow(const QImage& image, int left, int from, int reach) {
  const QColor field(0xF7, 0xF7, 0xF8);
  for (int y = from; y < std::min(image.height(), from + reach); ++y) {
    if (image.pixelColor(left + 100, y) == field) return y;
  }
  return std::nullopt;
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
  prepareLedger();
  ASSERT_TRUE(screen.start({{"QUILLFEN_APPEARANCE", "light"}})) << "no window titled Quillfen";

  // The Reports page, once its preview shows a page.
  ASSERT_TRUE(openReports(screen, "reports-page.png")) << "no white page on the preview background";

  // Ctrl+E asks where to write the PDF; the path is typed over the suggested name.
  const std::string exported = screen.home() / "exports/beta.pdf";
  ASSERT_TRUE(exportPdf(screen, exported, "reports")) << "no PDF at " << exported;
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

TEST(ReportsScreen, ATitleTypedInTheOpenedHeaderGroupTitlesTheExportAndTheGroupStaysOpen) {
  test::ScreenSession screen({.screen = "1280x900x24"});
  prepareLedger();
  ASSERT_TRUE(screen.start({{"QUILLFEN_APPEARANCE", "light"}})) << "no window titled Quillfen";
  const std::optional<QImage> shown = openReports(screen, "reports-header-page.png");
  ASSERT_TRUE(shown) << "no white page on the preview background";
  const std::optional<int> left = columnLeft(*shown);
  ASSERT_TRUE(left) << "no preview background";

  // At the column's end the closed Header and Page groups are its last two rows of text.
  scrollColumnToEnd(screen, *left, shown->height() / 2);
  // Two grabs alike: the wheel's scrolling has ended.
  std::vector<std::pair<int, int>> bands;
  const auto ended = screen.waitUntil(
      [&](const QImage& image) {
        const std::vector<std::pair<int, int>> before = std::exchange(bands, textBandsUpwards(image, *left));
        return bands == before && bands.size() >= 2 &&
               !fieldBelow(image, *left, bands[1].second + 1, bands[0].first - bands[1].second);
      },
      10s, "reports-header-closed.png");
  ASSERT_TRUE(ended) << "the column's end shows no two closed groups";
  const int header = (bands[1].first + bands[1].second) / 2;

  // A click on the empty end of the header row opens the group; its first row is the Title field.
  ASSERT_TRUE(screen.click(*left + 250, header));
  std::optional<int> titleField;
  const auto opened = screen.waitUntil(
      [&](const QImage& image) {
        titleField = fieldBelow(image, *left, header + 12, 120);
        return titleField.has_value();
      },
      10s, "reports-header-open.png");
  ASSERT_TRUE(opened) << "no Title field under the Header group";
  ASSERT_TRUE(screen.click(*left + 100, *titleField + 8));
  const std::string title = "Quarterly review for Beta";
  ASSERT_TRUE(test::ScreenSession::type(title));
  std::this_thread::sleep_for(500ms);
  test::ScreenSession::save(screen.grab(), "reports-header-typed.png");

  const std::string exported = screen.home() / "exports/titled.pdf";
  ASSERT_TRUE(exportPdf(screen, exported, "reports-header")) << "no PDF at " << exported;
  const test::ProgramRun info = test::runProgram({"pdfinfo", exported});
  ASSERT_EQ(info.status, 0) << info.err;
  EXPECT_TRUE(std::regex_search(info.out, std::regex("(^|\n)Title: +" + title + "\n"))) << info.out;
  // In drawing order the title comes first; the generated date beside it sits a little higher.
  const test::ProgramRun text = test::runProgram({"pdftotext", "-raw", exported, "-"});
  ASSERT_EQ(text.status, 0) << text.err;
  EXPECT_EQ(text.out.rfind(title, 0), 0u) << text.out;

  // Ended by its pid and started again, the program shows the Header group still open.
  screen.stop();
  ASSERT_TRUE(screen.start({{"QUILLFEN_APPEARANCE", "light"}})) << "no window after the restart";
  const std::optional<QImage> again = openReports(screen, "reports-header-restarted.png");
  ASSERT_TRUE(again) << "no white page after the restart";
  scrollColumnToEnd(screen, *left, again->height() / 2);
  std::vector<std::pair<int, int>> found;
  const auto stillOpen = screen.waitUntil(
      [&](const QImage& image) {
        const std::vector<std::pair<int, int>> before = std::exchange(found, textBandsUpwards(image, *left));
        // Above the Page group's title: the Note area, the Header group's last row.
        return found == before && !found.empty() && fieldBelow(image, *left, found[0].first - 60, 60).has_value();
      },
      10s, "reports-header-still-open.png");
  EXPECT_TRUE(stillOpen) << "the Header group is closed after the restart";
}

}  // namespace
}  // namespace pendrel
