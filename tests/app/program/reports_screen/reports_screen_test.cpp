// The built program on a virtual display: the Reports page previews last month's billable work and exports its PDF.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <thread>

#include "tests/support/run_program.h"
#include "tests/support/scoped_variable.h"
#include "tests/support/screen_home.h"
#include "tests/support/virtual_display.h"

namespace pendrel {
namespace {

using namespace std::chrono_literals;

std::string program(const std::string& name) { return std::string(PENDREL_BIN_DIR) + "/" + name; }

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
  const test::VirtualDisplay display("1280x900x24", true);
  static int argc = 1;
  static char name[] = "reports-screen-test";
  static char* argv[] = {name, nullptr};
  QGuiApplication grabber(argc, argv);

  const test::ScreenHome home;
  const test::ScopedVariable light("QUILLFEN_APPEARANCE", "light");
  const std::vector<std::vector<std::string>> setup = {
      {"init", "--timezone", "UTC"},
      {"client", "save", "--", "Acme"},
      {"client", "save", "--", "Beta"},
      {"project", "add", "Site", "--client", "Acme", "--kind", "internal"},
      {"project", "add", "Web", "--client", "Beta", "--kind", "billable"},
      {"billing", "set", "--client=Beta", "--human-rate=80"},
      {"time", "Web", "--minutes", "90", "--at", lastMonth()},
  };
  for (auto words : setup) {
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

  // The Reports page, once its preview shows a page.
  const auto preview = test::waitFor<QImage>(
      [&]() -> std::optional<QImage> {
        test::runProgram({"xdotool", "key", "--clearmodifiers", "ctrl+5"});
        QImage image = grab();
        return showsPageOnBackground(image) ? std::optional(image) : std::nullopt;
      },
      60s);
  const QImage shown = preview.value_or(grab());
  EXPECT_TRUE(shown.save(QString::fromStdString(test::artefact("reports-page.png"))));
  ASSERT_TRUE(preview) << "no white page on the preview background";

  // Ctrl+E asks where to write the PDF; the path is typed over the suggested name.
  const std::string exported = home / "exports/beta.pdf";
  std::filesystem::create_directories(home / "exports");
  ASSERT_EQ(test::runProgram({"xdotool", "key", "--clearmodifiers", "ctrl+e"}).status, 0);
  std::this_thread::sleep_for(2s);
  grabber.primaryScreen()->grabWindow(0).save(QString::fromStdString(test::artefact("reports-save-dialog.png")));
  ASSERT_EQ(test::runProgram({"xdotool", "key", "ctrl+a"}).status, 0);
  ASSERT_EQ(test::runProgram({"xdotool", "type", "--delay", "20", exported}).status, 0);
  std::this_thread::sleep_for(1s);
  // A first Return may only close the name completion's list.
  bool written = false;
  for (int tries = 0; tries < 2 && !written; ++tries) {
    ASSERT_EQ(test::runProgram({"xdotool", "key", "Return"}).status, 0);
    written = test::waitFor<bool>(
                  [&]() -> std::optional<bool> {
                    return std::filesystem::exists(exported) ? std::optional(true) : std::nullopt;
                  },
                  10s)
                  .has_value();
  }
  grab().save(QString::fromStdString(test::artefact("reports-exported.png")));
  ASSERT_TRUE(written) << "no PDF at " << exported;
  const test::ProgramRun text = test::runProgram({"pdftotext", exported, "-"});
  ASSERT_EQ(text.status, 0) << text.err;
  EXPECT_NE(text.out.find("Work report"), std::string::npos) << text.out;
  EXPECT_NE(text.out.find("Beta"), std::string::npos) << text.out;
  // The strip's amount: an hour and a half at 80.
  EXPECT_NE(text.out.find("\u20AC120.00"), std::string::npos) << text.out;

  // Escape in the dialog writes nothing.
  ASSERT_EQ(test::runProgram({"xdotool", "key", "--clearmodifiers", "ctrl+e"}).status, 0);
  std::this_thread::sleep_for(2s);
  ASSERT_EQ(test::runProgram({"xdotool", "key", "Escape"}).status, 0);
  std::this_thread::sleep_for(1s);
  EXPECT_EQ(pdfsIn(home.path()), std::vector<std::string>{exported});
}

}  // namespace
}  // namespace pendrel
