// The Diary page's answer to the window's request to set a diary up.
#include "app/ui/diary/diary_page.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

#include "app/model/app_route.h"
#include "app/runner/ledger_runner.h"
#include "tests/app/process_events_until.h"
#include "tests/app/qt_application.h"
#include "tests/support/temp_folder.h"

namespace pendrel {
namespace {

class DiaryPageTest : public ::testing::Test {
 protected:
  ~DiaryPageTest() override {
    // The page's load still runs against the temporary folder.
    Ledger::waitForAll();
    AppRoute::shared().setDiarySetup(false);
  }

  std::string ledger() const { return folder / "ledger.sqlite3"; }
  DiarySetupSheet::Inputs setup(bool withProject) const {
    DiarySetupSheet::Inputs made;
    made.database = folder / "ledger.sqlite3";
    if (withProject) made.projects = {Project{"Atlas"}};
    made.locate = [](DiaryAgent) { return std::nullopt; };
    return made;
  }

  QApplication& application = test::application();
  test::TempFolder folder;
  QWidget host;
};

TEST_F(DiaryPageTest, TheRequestOpensTheSheetOverTheHostOnceThePageShowsAndIsCleared) {
  AppRoute::shared().setDiarySetup(true);
  DiaryPageModel model{{ledger(), "UTC", {Project{"Atlas"}}, {}, [] { return 0; }}};
  DiaryPage page(setup(true), model, &host);
  EXPECT_EQ(page.sheet(), nullptr);
  page.show();
  ASSERT_NE(page.sheet(), nullptr);
  EXPECT_EQ(page.sheet()->parentWidget(), &host);
  EXPECT_EQ(page.sheet()->project(), "Atlas");
  EXPECT_TRUE(test::processEventsUntil([] { return !AppRoute::shared().diarySetup(); }));
  // A loading sheet holds its frame; once loaded it closes.
  ASSERT_TRUE(test::processEventsUntil([&] { return !page.sheet()->busy(); }));
  page.sheet()->reject();
  // Closing deletes it; outside an event loop that waits for the posted deletion.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(page.sheet(), nullptr);

  // A request while the page shows opens a new sheet.
  AppRoute::shared().setDiarySetup(true);
  EXPECT_NE(page.sheet(), nullptr);
  EXPECT_TRUE(test::processEventsUntil([] { return !AppRoute::shared().diarySetup(); }));
}

TEST_F(DiaryPageTest, WithoutProjectsTheRequestIsClearedAndNoSheetOpens) {
  DiaryPageModel model{{ledger(), "UTC", {}, {}, [] { return 0; }}};
  DiaryPage page(setup(false), model, &host);
  page.show();
  AppRoute::shared().setDiarySetup(true);
  EXPECT_EQ(page.sheet(), nullptr);
  EXPECT_TRUE(test::processEventsUntil([] { return !AppRoute::shared().diarySetup(); }));
}

}  // namespace
}  // namespace pendrel
