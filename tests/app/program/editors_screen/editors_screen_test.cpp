// The built program on a virtual display: a project and its new client made in the New Project sheet, the same
// name then refused in the app's alert with nothing added, and a new client's icon picked in the file dialog and
// stored beside the ledger as a 64-pixel PNG.
#include <gtest/gtest.h>

#include <QImage>

#include <algorithm>
#include <filesystem>
#include <thread>

#include "core/engine/base/json.h"
#include "tests/support/screen_session.h"

namespace pendrel {
namespace {

using namespace std::chrono_literals;

// The projects as the command line lists them: name and client.
std::vector<std::pair<std::string, std::string>> projects() {
  const JSON list = JSON::parse(test::ScreenSession::cliOk({"project", "list"}));
  std::vector<std::pair<std::string, std::string>> found;
  for (const JSON& project : *list.arrayValue()) {
    const std::string* client = project["client"].string();
    found.emplace_back(*project["name"].string(), client ? *client : "");
  }
  return found;
}

// The window is drawn once its sidebar shows.
bool drawn(const QImage& image) { return image.pixelColor(100, 400) == QColor("#111113"); }

TEST(EditorsScreen, ProjectsWithANewClientARefusedNameAndAClientIconPickedFromAFile) {
  test::ScreenSession screen;
  test::ScreenSession::prepare({{"init", "--timezone", "UTC"}});
  ASSERT_TRUE(screen.start()) << "no window titled Quillfen";
  ASSERT_TRUE(screen.waitUntil(drawn, 30s, "editors-start.png"));
  const auto sheetShows = [&](const char* artefact) {
    const bool shown = screen.waitForOtherWindow(15s).has_value();
    std::this_thread::sleep_for(1s);
    test::ScreenSession::save(screen.grab(test::Grab::screen), artefact);
    return shown;
  };

  // With no client yet the sheet offers a new one: the name, then the new client's name two fields on.
  ASSERT_TRUE(screen.keys({"ctrl+n"}));
  ASSERT_TRUE(sheetShows("editors-new-project.png"));
  ASSERT_TRUE(test::ScreenSession::type("Website"));
  ASSERT_TRUE(screen.keys({"Tab", "Tab"}));
  ASSERT_TRUE(test::ScreenSession::type("Northwind"));
  ASSERT_TRUE(screen.keys({"Return"}));
  const auto created = test::waitFor<bool>(
      [&]() -> std::optional<bool> { return projects().empty() ? std::nullopt : std::optional(true); }, 20s);
  ASSERT_TRUE(created) << "no project was created";
  const std::vector<std::pair<std::string, std::string>> made = {{"Website", "Northwind"}};
  EXPECT_EQ(projects(), made);
  EXPECT_EQ(test::ScreenSession::cliOk({"client", "list"}), "[\n  \"Northwind\"\n]\n");

  // The same name again, now with Northwind chosen: the sheet closes and the app's alert says why.
  ASSERT_TRUE(screen.activate());
  ASSERT_TRUE(screen.keys({"ctrl+n"}));
  ASSERT_TRUE(sheetShows("editors-same-name.png"));
  ASSERT_TRUE(test::ScreenSession::type("Website"));
  ASSERT_TRUE(screen.keys({"Return"}));
  std::this_thread::sleep_for(3s);
  const auto alert = screen.waitForOtherWindow(15s);
  ASSERT_TRUE(alert) << "no alert";
  test::ScreenSession::save(screen.grab(test::Grab::screen), "editors-alert.png");
  // The alert's text, "A project with this name already exists", shows in the screenshot; X gives no way to read it.
  EXPECT_EQ(test::ScreenSession::xdotool({"getwindowname", *alert}).out, "Quillfen\n");
  // The sheet, titled alike, has gone: the main window and the alert are all that show.
  const std::string shown = test::ScreenSession::xdotool({"search", "--onlyvisible", "--name", "^Quillfen$"}).out;
  EXPECT_EQ(std::count(shown.begin(), shown.end(), '\n'), 2) << shown;
  ASSERT_TRUE(screen.keys({"Return"}));
  std::this_thread::sleep_for(1s);
  EXPECT_EQ(projects(), made);

  // New Client…: the icon picked in the file dialog, whose file name field has the focus, then the sheet saved.
  QImage logo(300, 200, QImage::Format_RGB32);
  logo.fill(Qt::green);
  const std::string picture = screen.home() / "logo.png";
  ASSERT_TRUE(logo.save(QString::fromStdString(picture)));
  ASSERT_TRUE(screen.activate());
  ASSERT_TRUE(screen.keys({"ctrl+shift+n"}));
  ASSERT_TRUE(sheetShows("editors-new-client.png"));
  ASSERT_TRUE(test::ScreenSession::type("Globex"));
  ASSERT_TRUE(screen.keys({"shift+Tab", "space"}));
  std::this_thread::sleep_for(2s);
  test::ScreenSession::save(screen.grab(test::Grab::screen), "editors-client-dialog.png");
  ASSERT_TRUE(test::ScreenSession::type(picture, 20));
  ASSERT_TRUE(screen.keys({"Return"}));
  std::this_thread::sleep_for(2s);
  test::ScreenSession::save(screen.grab(test::Grab::screen), "editors-client-icon.png");
  ASSERT_TRUE(screen.keys({"Tab", "Tab", "Return"}));
  const std::filesystem::path icons = std::filesystem::path(screen.home().path()) / "icons";
  const auto stored = test::waitFor<std::string>(
      [&]() -> std::optional<std::string> {
        if (!std::filesystem::is_directory(icons)) return std::nullopt;
        for (const auto& entry : std::filesystem::directory_iterator(icons)) {
          if (entry.path().extension() == ".png") return entry.path().string();
        }
        return std::nullopt;
      },
      20s);
  test::ScreenSession::save(screen.grab(test::Grab::screen), "editors-client-saved.png");
  ASSERT_TRUE(stored) << "no icon in the ledger's icons folder";
  const QImage icon(QString::fromStdString(*stored));
  EXPECT_EQ(icon.size(), QSize(64, 64));
  EXPECT_EQ(icon.pixelColor(32, 32), QColor(Qt::green));
  EXPECT_EQ(test::ScreenSession::cliOk({"client", "list"}), "[\n  \"Globex\",\n  \"Northwind\"\n]\n");
}

}  // namespace
}  // namespace pendrel
