#include "app/ui/editors/entry_editor.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include "app/ui/kit/sheet_button.h"
#include "app/ui/kit/sheet_controls.h"
#include "app/ui/kit/sheet_field.h"
#include "app/ui/kit/sheet_frame.h"
#include "tests/app/qt_application.h"

namespace pendrel {
namespace {

class EntryEditorTest : public ::testing::Test {
 protected:
  void SetUp() override { test::application(); }

  std::unique_ptr<SheetFrame> open(bool expense) {
    Project project;
    project.name = "Site";
    project.client = "Acme";
    std::unique_ptr<SheetFrame> sheet(entryEditor(project, expense, "EUR", [this](const EditorCommands::EntryResult& r) {
      results.push_back(r);
    }));
    sheet->show();
    return sheet;
  }

  std::vector<EditorCommands::EntryResult> results;
};

TEST_F(EntryEditorTest, ThePresetsAndTheDurationFieldEditOneAmount) {
  auto sheet = open(false);
  EXPECT_EQ(sheet->primaryButton()->text(), "Log time");
  EXPECT_FALSE(sheet->primaryButton()->isEnabled());
  const auto chips = sheet->findChildren<SheetChip*>();
  ASSERT_EQ(chips.size(), 7);
  EXPECT_TRUE(chips[6]->selected());  // "Other"
  SheetTextField* duration = sheet->findChildren<SheetTextField*>().at(0);
  chips[2]->click();  // "1 h"
  EXPECT_EQ(duration->text(), "60");
  EXPECT_TRUE(chips[2]->selected());
  QTest::keyClicks(duration->lineEdit(), ".5");
  EXPECT_FALSE(chips[2]->selected());
  chips[4]->click();  // "Prompting"
  EXPECT_TRUE(chips[4]->selected());
  EXPECT_FALSE(chips[6]->selected());
  QTest::keyClick(duration->lineEdit(), Qt::Key_Return);
  ASSERT_EQ(results.size(), 1u);
  EXPECT_EQ(results[0].amount, "60.5");
  EXPECT_EQ(results[0].text, "prompting");
  EXPECT_TRUE(sheet->isVisible());
  QTest::keyClick(duration->lineEdit(), Qt::Key_Escape);
  EXPECT_FALSE(sheet->isVisible());
  EXPECT_EQ(results.size(), 1u);
}

TEST_F(EntryEditorTest, AnExpenseShowsItsOwnFieldsAndMayCostNothing) {
  auto sheet = open(true);
  EXPECT_EQ(sheet->primaryButton()->text(), "Log expense");
  EXPECT_TRUE(sheet->findChildren<SheetChip*>().isEmpty());
  const auto fields = sheet->findChildren<SheetTextField*>();
  ASSERT_EQ(fields.size(), 3);
  SheetTextField* description = nullptr;
  SheetTextField* amount = nullptr;
  for (SheetTextField* field : fields) {
    if (field->lineEdit()->placeholderText() == "0.00") amount = field;
    if (field->lineEdit()->placeholderText() == "e.g. fal asset generation") description = field;
  }
  ASSERT_TRUE(amount && description);
  ASSERT_TRUE(amount->prefixLabel());
  EXPECT_FALSE(amount->prefixLabel()->text().isEmpty());
  QTest::keyClicks(amount->lineEdit(), "0");
  EXPECT_FALSE(sheet->primaryButton()->isEnabled());
  QTest::keyClicks(description->lineEdit(), " fal ");
  sheet->findChild<SheetOption*>()->toggle()->click();
  QTest::keyClick(amount->lineEdit(), Qt::Key_Return);
  ASSERT_EQ(results.size(), 1u);
  EXPECT_EQ(results[0].amount, "0");
  EXPECT_EQ(results[0].text, "fal");
  EXPECT_TRUE(results[0].reimbursable);
}

}  // namespace
}  // namespace pendrel
