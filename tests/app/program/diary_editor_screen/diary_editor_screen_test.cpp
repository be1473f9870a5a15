// The built program on a virtual display: an entry card's Edit… button opens the entry editor, and a new headline
// typed there and saved with Return reaches the ledger and the card.
#include <gtest/gtest.h>

#include <QImage>

#include <chrono>

#include "core/diary/diary_store.h"
#include "core/engine/base/values.h"
#include "core/engine/ledger/database.h"
#include "core/engine/ledger/schema.h"
#include "tests/support/screen_session.h"

namespace pendrel {
namespace {

using namespace std::chrono_literals;

// Where the neutral ink (the card's "Edit…" button and its pencil) is drawn right of the middle and below the
// header; the rest of the card draws in other colours.
std::optional<QRect> editButton(const QImage& image) {
  QRect found;
  for (int y = 180; y < image.height(); ++y) {
    for (int x = image.width() / 2; x < image.width(); ++x) {
      const QRgb rgb = image.pixel(x, y) & 0xFFFFFF;
      if (rgb == 0xD1D1D6 || rgb == 0x3C3C43) found |= QRect(x, y, 1, 1);
    }
  }
  if (found.isEmpty() || found.width() > 120 || found.height() > 40) return std::nullopt;
  return found;
}

std::string storedEdits(const std::string& ledger) {
  const test::ProgramRun run = test::runProgram({"sqlite3", ledger, "SELECT edits FROM diary_entries"});
  return run.status == 0 ? run.out : "";
}

TEST(DiaryEditorScreen, AHeadlineTypedInTheEditorIsSavedAndShown) {
  test::ScreenSession screen({"1280x1000x24"});
  const std::string ledger = screen.home() / "ledger.sqlite3";
  test::ScreenSession::prepare({{"init", "--timezone", "UTC"}, {"project", "add", "Atlas", "--kind", "internal"}});
  {
    Database db = Schema::open(ledger);
    const Day yesterday = DiaryStore::clock(db).workday(Values::nowMillis()).adding(-1);
    db.execute("INSERT INTO diary_entries VALUES ('Atlas', ?, '{\"start\": 0, \"end\": 1, \"timezone\": \"UTC\"}', "
               "2, 1, '{\"headline\": \"Parser fixed\", \"summary\": \"Two bugs gone.\"}', '{}')",
               {yesterday.iso()});
  }

  ASSERT_TRUE(screen.start()) << "no window titled Quillfen";
  ASSERT_EQ(test::ScreenSession::xdotool({"windowsize", "--sync", screen.window(), "1100", "900"}).status, 0);
  // The page is built again as snapshots land, so the button is found on a fresh grab before each click.
  const auto sheet = test::waitFor<std::string>(
      [&]() -> std::optional<std::string> {
        const QImage image = screen.grab();
        const auto found = editButton(image);
        if (!found) {
          test::ScreenSession::keys({"ctrl+3"});
          return std::nullopt;
        }
        test::ScreenSession::save(image, "diary-editor-page.png");
        screen.click(found->center().x(), found->center().y());
        return screen.waitForPopup(5s);
      },
      60s);
  ASSERT_TRUE(sheet) << "the editor did not open from an Edit… button";
  ASSERT_EQ(test::ScreenSession::xdotool({"windowactivate", "--sync", *sheet}).status, 0);
  // The headline has the focus; its text is replaced.
  ASSERT_TRUE(test::ScreenSession::keys({"ctrl+a"}));
  ASSERT_TRUE(test::ScreenSession::type("Edited through the dialog"));
  ASSERT_TRUE(test::waitFor<bool>(
      [&]() -> std::optional<bool> {
        const QImage image = screen.grabWindow(*sheet);
        if (image.isNull()) return std::nullopt;
        test::ScreenSession::save(image, "diary-entry-editor-screen.png");
        return true;
      },
      10s));
  ASSERT_TRUE(test::ScreenSession::keys({"Return"}));

  const auto saved = test::waitFor<std::string>(
      [&]() -> std::optional<std::string> {
        const std::string edits = storedEdits(ledger);
        return edits.find("Edited through the dialog") != std::string::npos ? std::optional(edits) : std::nullopt;
      },
      20s);
  ASSERT_TRUE(saved) << "stored: " << storedEdits(ledger);
  EXPECT_EQ(*saved, "{\"headline\":\"Edited through the dialog\"}\n");
  EXPECT_TRUE(test::waitFor<bool>(
      [&]() -> std::optional<bool> {
        return screen.shownWindows().size() == 1 ? std::optional(true) : std::nullopt;
      },
      15s))
      << "the editor stayed open";
  screen.activate();
  EXPECT_TRUE(screen.waitUntil([](const QImage& image) { return editButton(image).has_value(); }, 20s,
                               "diary-editor-page-edited.png"));
}

}  // namespace
}  // namespace pendrel
