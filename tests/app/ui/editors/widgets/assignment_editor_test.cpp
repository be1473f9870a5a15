#include "app/ui/editors/assignment_editor.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

#include "app/ui/kit/compact_sheet.h"
#include "app/ui/kit/sheet_button.h"
#include "app/ui/kit/sheet_controls.h"
#include "app/ui/kit/sheet_frame.h"
#include "tests/app/qt_application.h"

namespace pendrel {
namespace {

class AssignmentEditorTest : public ::testing::Test {
 protected:
  void SetUp() override { test::application(); }
};

TEST_F(AssignmentEditorTest, AGroupOfItsProjectAssignsOnlyWithTheFolderAndNewProjectAsks) {
  Activity activity;
  activity.provider = "claude";
  activity.folder = "/w/app";
  activity.project = "App";
  activity.entryCount = 1234;
  std::vector<std::pair<std::string, bool>> saved;
  int asked = 0;
  std::unique_ptr<SheetFrame> sheet(assignmentEditor(
      activity, {Project{"App"}, Project{"Site"}},
      [&](const std::string& target, bool remember) { saved.emplace_back(target, remember); }, [&] { ++asked; }));
  sheet->show();
  EXPECT_FALSE(sheet->primaryButton()->isEnabled());
  QTest::keyClick(sheet.get(), Qt::Key_Return);
  EXPECT_TRUE(saved.empty());
  sheet->findChild<SheetOption*>()->toggle()->click();
  QTest::keyClick(sheet.get(), Qt::Key_Return);
  EXPECT_EQ(saved, (std::vector<std::pair<std::string, bool>>{{"App", true}}));
  for (SheetButton* button : sheet->findChildren<SheetButton*>()) {
    if (button->text() == "+ New project") button->click();
  }
  EXPECT_EQ(asked, 1);
  EXPECT_TRUE(sheet->isVisible());
}

TEST_F(AssignmentEditorTest, TheRepositorySheetLinksRefreshesAndUnlinksWhateverTheFieldHolds) {
  Project site{"Site"};
  site.githubRepo = "acme/site";
  std::vector<std::optional<std::string>> saved;
  std::unique_ptr<CompactSheet> sheet(
      repositoryEditor(site, [&](const std::optional<std::string>& repository) { saved.push_back(repository); }));
  sheet->show();
  EXPECT_EQ(sheet->width(), 445);
  auto* field = sheet->findChild<QLineEdit*>();
  EXPECT_EQ(sheet->primaryButton()->text(), "Refresh pull requests");
  field->setText(" acme/other ");
  EXPECT_EQ(sheet->primaryButton()->text(), "Link and refresh");
  QTest::keyClick(field, Qt::Key_Return);
  EXPECT_EQ(saved, (std::vector<std::optional<std::string>>{"acme/other"}));
  field->setText("  ");
  QTest::keyClick(field, Qt::Key_Return);
  EXPECT_EQ(saved.size(), 1u);

  // The alert: Cancel leaves everything, Unlink hands back nothing.
  sheet->destructiveButton()->click();
  auto* alert = sheet->findChild<QMessageBox*>();
  ASSERT_NE(alert, nullptr);
  EXPECT_EQ(alert->text(), "This clears cached pull requests and routing rules for Site.");
  for (QAbstractButton* button : alert->buttons()) {
    if (button->text() == "Cancel") button->click();
  }
  EXPECT_EQ(saved.size(), 1u);
  EXPECT_EQ(field->text(), "  ");
  QCoreApplication::processEvents();
  sheet->destructiveButton()->click();
  for (QMessageBox* shown : sheet->findChildren<QMessageBox*>()) {
    for (QAbstractButton* button : shown->buttons()) {
      if (button->text() == "Unlink" && shown->isVisible()) button->click();
    }
  }
  ASSERT_EQ(saved.size(), 2u);
  EXPECT_EQ(saved[1], std::nullopt);
  EXPECT_TRUE(sheet->isVisible());
}

}  // namespace
}  // namespace pendrel
