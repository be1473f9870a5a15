// The built program on a virtual display over a ledger with two projects: Tracking ▸ Set Up a Diary… opens the
// diary sheet, "Quillfen runs it" and "Turn on" install the project's systemd units through a fake systemctl.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "tests/support/run_program.h"
#include "tests/support/scoped_variable.h"
#include "tests/support/screen_home.h"
#include "tests/support/virtual_display.h"
#include "tests/support/wait_for.h"

namespace pendrel {
namespace {

using namespace std::chrono_literals;

std::string program(const std::string& name) { return std::string(PENDREL_BIN_DIR) + "/" + name; }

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

TEST(DiaryScreen, TurningOnAScheduledDiaryInstallsItsUnits) {
  const test::VirtualDisplay display("1280x800x24", true);
  static int argc = 1;
  static char name[] = "diary-screen-test";
  static char* argv[] = {name, nullptr};
  QGuiApplication grabber(argc, argv);

  const test::ScreenHome home;
  const test::ScopedVariable state("XDG_STATE_HOME", home / ".local/state");
  const test::ScopedVariable path("PATH", (home / "bin") + ":" + std::string(std::getenv("PATH")));
  home.write("bin/systemctl", "#!/bin/sh\necho \"$*\" >> \"" + (home / "systemctl.log") + "\"\n", 0755);
  const std::string codex = home.write(".local/bin/codex", "#!/bin/sh\n", 0755);
  const std::string folder = home / "work/atlas";
  std::filesystem::create_directories(folder);
  const std::string ledger = home / "ledger.sqlite3";
  const std::vector<std::vector<std::string>> setup = {
      {"init", "--timezone", "UTC"},
      {"project", "add", "Atlas", "--kind", "internal"},
      {"project", "add", "Beta", "--kind", "internal"},
      {"project", "map", "--", "Atlas", folder},
  };
  for (auto words : setup) {
    words.insert(words.begin(), program("PendrelCLI"));
    const test::ProgramRun run = test::runProgram(words);
    ASSERT_EQ(run.status, 0) << run.err;
  }

  test::BackgroundProgram quillfen({program("Quillfen")});
  const auto window = test::waitForWindow("Quillfen", 30s);
  ASSERT_TRUE(window) << "no window titled Quillfen";
  ASSERT_EQ(test::runProgram({"xdotool", "windowactivate", "--sync", *window}).status, 0);
  const auto click = [](const std::string& target, int x, int y) {
    return test::runProgram({"xdotool", "mousemove", "--window", target, std::to_string(x), std::to_string(y), "click",
                             "1"})
        .status;
  };
  const auto key = [](const char* name) { return test::runProgram({"xdotool", "key", "--clearmodifiers", name}).status; };

  // Tracking is the menu bar's third menu: open the first, step right twice, then up from the end to the item.
  ASSERT_EQ(click(*window, 20, 12), 0);
  std::this_thread::sleep_for(300ms);
  for (const char* step : {"Right", "Right", "Up", "Up", "Up", "Return"}) {
    ASSERT_EQ(key(step), 0);
    std::this_thread::sleep_for(150ms);
  }
  const auto sheet = test::waitForWindow("Atlas diary", 20s);
  ASSERT_TRUE(sheet) << "no diary sheet";
  const unsigned long sheetID = std::stoul(*sheet);
  const auto grab = [&] { return grabber.primaryScreen()->grabWindow(sheetID).toImage(); };

  // The middle card of the mode picker, just below the header.
  const QImage opened = grab();
  EXPECT_TRUE(opened.save(QString::fromStdString(test::artefact("diary-sheet-opened.png"))));
  ASSERT_EQ(click(*sheet, opened.width() / 2, headerBottom(opened) + 44), 0);
  std::this_thread::sleep_for(1s);
  const QImage scheduled = grab();
  EXPECT_TRUE(scheduled.save(QString::fromStdString(test::artefact("diary-sheet-scheduled.png"))));
  ASSERT_EQ(key("Return"), 0);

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

  const test::ProgramRun list = test::runProgram({program("PendrelCLI"), "diary", "list"});
  ASSERT_EQ(list.status, 0) << list.err;
  EXPECT_NE(list.out.find("\"Atlas\""), std::string::npos) << list.out;
  EXPECT_NE(list.out.find(lower), std::string::npos) << list.out;
}

}  // namespace
}  // namespace pendrel
