// The built program on a virtual display over a ledger with two projects: Tracking ▸ Set Up a Diary… opens the
// diary sheet, "Quillfen runs it" and "Turn on" install the project's systemd units through a fake systemctl.
#include <gtest/gtest.h>

#include <QImage>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "tests/support/screen_session.h"

namespace pendrel {
namespace {

using namespace std::chrono_literals;

std::string contents(const std::string& path) {
  std::ifstream file(path);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

// The first row below the top whose middle pixel is no longer the sheet header's dark chrome.
int headerBottom(const QImage& image) {
  const QColor chrome(0x11, 0x11, 0x13);
  int y = 0;
  while (y < image.height() && image.pixelColor(image.width() / 2, y) == chrome) ++y;
  return y;
}

// The mode picker draws its chosen card lighter than the others: a text-free
// patch near the middle card's left edge against one near the right card's.
bool middleModeChosen(const QImage& image) {
  const int top = headerBottom(image) + 30;
  const auto lightness = [&](int left) {
    int sum = 0;
    for (int y = top; y < top + 10; ++y) {
      for (int x = left; x < left + 10; ++x) sum += qGray(image.pixel(x, y));
    }
    return sum;
  };
  const int middle = image.width() / 2;
  return lightness(middle - 75) > lightness(middle + 95) + 500;
}

TEST(DiaryScreen, TurningOnAScheduledDiaryInstallsItsUnits) {
  test::ScreenSession screen;
  const test::ScreenHome& home = screen.home();
  const test::ScopedVariable state("XDG_STATE_HOME", home / ".local/state");
  const test::ScopedVariable path("PATH", (home / "bin") + ":" + std::string(std::getenv("PATH")));
  home.write("bin/systemctl", "#!/bin/sh\necho \"$*\" >> \"" + (home / "systemctl.log") + "\"\n", 0755);
  const std::string codex = home.write(".local/bin/codex", "#!/bin/sh\n", 0755);
  const std::string folder = home / "work/atlas";
  std::filesystem::create_directories(folder);
  const std::string ledger = home / "ledger.sqlite3";
  test::ScreenSession::prepare({
      {"init", "--timezone", "UTC"},
      {"project", "add", "Atlas", "--kind", "internal"},
      {"project", "add", "Beta", "--kind", "internal"},
      {"project", "map", "--", "Atlas", folder},
  });
  ASSERT_TRUE(screen.start()) << "no window titled Quillfen";

  // Tracking is the menu bar's third menu: open the first, step right twice, then up from the end to the item.
  ASSERT_TRUE(screen.click(20, 12));
  std::this_thread::sleep_for(300ms);
  ASSERT_TRUE(test::ScreenSession::keys({"Right", "Right", "Up", "Up", "Up", "Return"}));
  const auto sheet = test::waitForWindow("Atlas diary", 20s);
  ASSERT_TRUE(sheet) << "no diary sheet";

  // The middle card of the mode picker, just below the header.
  const QImage opened = screen.grabWindow(*sheet);
  EXPECT_TRUE(test::ScreenSession::save(opened, "diary-sheet-opened.png"));
  // The sheet ignores clicks while it loads the project's diary: the card is clicked until it is chosen.
  const auto chosen = test::waitFor<QImage>(
      [&]() -> std::optional<QImage> {
        // Measured on the sheet as it is now: it may still have been laid out when it first showed.
        const QImage before = screen.grabWindow(*sheet);
        test::ScreenSession::clickIn(*sheet, before.width() / 2, headerBottom(before) + 44);
        std::this_thread::sleep_for(500ms);
        QImage image = screen.grabWindow(*sheet);
        if (!middleModeChosen(image)) return std::nullopt;
        return image;
      },
      20s);
  EXPECT_TRUE(test::ScreenSession::save(chosen.value_or(screen.grabWindow(*sheet)), "diary-sheet-scheduled.png"));
  ASSERT_TRUE(chosen) << "the scheduled mode was not chosen";
  ASSERT_TRUE(test::ScreenSession::keys({"Return"}));

  const auto service = test::waitFor<std::string>(
      [&]() -> std::optional<std::string> {
        std::error_code missing;
        for (const auto& entry : std::filesystem::directory_iterator(home / ".config/systemd/user", missing)) {
          if (entry.path().extension() == ".service") return entry.path().string();
        }
        return std::nullopt;
      },
      20s);
  ASSERT_TRUE(service) << "no service unit";
  const std::string unit = contents(*service);
  const std::string file = std::filesystem::path(*service).filename().string();
  ASSERT_TRUE(file.starts_with("com.velmorrow.pendrel.diary.")) << file;
  const std::string lower = file.substr(28, 36);
  std::string upper = lower;
  for (char& c : upper) c = char(std::toupper(static_cast<unsigned char>(c)));
  const std::string exec = unit.substr(unit.find("\nExecStart=") + 1);
  for (const std::string& word : {std::string("\"diary-run\""), "\"" + ledger + "\"", "\"" + upper + "\"",
                                  std::string("\"codex\""), "\"" + codex + "\"", "\"" + folder + "\""}) {
    EXPECT_NE(exec.find(word), std::string::npos) << word << "\n" << unit;
  }
  EXPECT_TRUE(test::waitFor<bool>(
      [&]() -> std::optional<bool> {
        const std::string log = contents(home / "systemctl.log");
        if (log.find("--user enable --now com.velmorrow.pendrel.diary." + lower + ".timer") == std::string::npos) {
          return std::nullopt;
        }
        return log.find("--user daemon-reload") != std::string::npos;
      },
      10s))
      << contents(home / "systemctl.log");

  const test::ProgramRun list = test::ScreenSession::cli({"diary", "list"});
  ASSERT_EQ(list.status, 0) << list.err;
  EXPECT_NE(list.out.find("\"Atlas\""), std::string::npos) << list.out;
  EXPECT_NE(list.out.find(lower), std::string::npos) << list.out;
}

}  // namespace
}  // namespace pendrel
