// The real Quillfen in a Wayland session without X11: its window shows, nothing is recorded, and SIGTERM ends it.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <QColor>
#include <QImage>

#include <chrono>

#include "core/engine/ledger/database.h"
#include "tests/support/run_program.h"
#include "tests/support/scoped_variable.h"
#include "tests/support/temp_folder.h"
#include "tests/support/virtual_display.h"
#include "tests/support/wait_for.h"
#include "tests/support/wayland_compositor.h"

extern char** environ;

namespace pendrel {
namespace {

using namespace std::chrono_literals;

std::string program(const std::string& name) { return std::string(PENDREL_BIN_DIR) + "/" + name; }

// How many pixels have the sidebar's dark chrome: a whole sidebar is tens of thousands.
int chromePixels(const QImage& image) {
  const QRgb chrome = QColor("#111113").rgb();
  int count = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) count += image.pixel(x, y) == chrome ? 1 : 0;
  }
  return count;
}

TEST(WaylandEndToEndTest, UnderWaylandAloneTheWindowShowsNothingIsRecordedAndSigtermEndsIt) {
  const test::WaylandCompositor compositor;
  test::TempFolder home;
  const std::string ledger = home / "ledger.db";
  // Qt's Wayland client leaves its protocol objects to the end of the process.
  const std::string suppressions = home.write("lsan.supp", "leak:libwayland-client.so\n");
  test::ScopedVariable variables[] = {{"HOME", home.path()},
                                      {"XDG_CONFIG_HOME", home / "config"},
                                      {"XDG_DATA_HOME", home / "data"},
                                      {"XDG_CACHE_HOME", home / "cache"},
                                      {"PENDREL_DB", ledger},
                                      {"DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/session-bus"},
                                      {"QUILLFEN_DEMO", std::optional<std::string>()},
                                      {"LSAN_OPTIONS", "suppressions=" + suppressions}};
  ASSERT_EQ(test::runProgram({program("PendrelCLI"), "init", "--timezone", "UTC"}).status, 0);
  ASSERT_EQ(test::runProgram({program("PendrelCLI"), "project", "add", "Launch", "--kind", "internal"}).status, 0);

  pid_t quillfen = -1;
  std::string path = program("Quillfen");
  char* argv[] = {path.data(), nullptr};
  ASSERT_EQ(posix_spawn(&quillfen, path.c_str(), nullptr, nullptr, argv, environ), 0);
  const auto shown = test::waitFor<QImage>(
      [&]() -> std::optional<QImage> {
        QImage shot = compositor.screenshot();
        if (chromePixels(shot) < 20000) return std::nullopt;
        return shot;
      },
      60s);
  ASSERT_TRUE(shown) << "the main window never showed";
  EXPECT_TRUE(shown->save(QString::fromStdString(test::artefact("wayland-main-window.png"))));
  EXPECT_TRUE(test::isRunning(quillfen));

  ASSERT_EQ(::kill(quillfen, SIGTERM), 0);
  int status = 0;
  ASSERT_EQ(::waitpid(quillfen, &status, 0), quillfen);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  // Without X11 no window can be read, so the recorder stayed off.
  EXPECT_TRUE(Database(ledger).query("SELECT id FROM focus_blocks").empty());
}

}  // namespace
}  // namespace pendrel
