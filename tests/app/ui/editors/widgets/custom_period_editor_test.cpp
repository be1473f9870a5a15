#include "app/ui/editors/custom_period_editor.h"

#include <gtest/gtest.h>

#include <QDateEdit>
#include <QDateTime>
#include <QLabel>
#include <QTest>

#include "app/ui/kit/report_day_picker.h"
#include "app/ui/kit/sheet_button.h"
#include "app/ui/kit/sheet_frame.h"
#include "app/ui/kit/themed_label.h"
#include "tests/app/qt_application.h"

namespace pendrel {
namespace {

class CustomPeriodEditorTest : public ::testing::Test {
 protected:
  void SetUp() override { test::application(); }
};

TEST_F(CustomPeriodEditorTest, ADayPickerReadsLenientDaysAndWritesWhatIsPicked) {
  EXPECT_EQ(ReportDayPicker::shownDate("2024-2-30"), QDate(2024, 3, 1));
  EXPECT_EQ(ReportDayPicker::shownDate("2025-03-31"), QDate(2025, 3, 31));
  EXPECT_EQ(ReportDayPicker::shownDate("x"), std::nullopt);
  ReportDayPicker unreadable("From", "x");
  EXPECT_EQ(unreadable.dateEdit()->date(), QDateTime::currentDateTimeUtc().date());
  EXPECT_EQ(unreadable.day(), "x");

  ReportDayPicker picker("Through", "2025-03-31");
  EXPECT_EQ(picker.dateEdit()->accessibleName(), "Through day");
  std::vector<QString> written;
  QObject::connect(&picker, &ReportDayPicker::dayChanged, [&](const QString& day) { written.push_back(day); });
  picker.setDay("2025-01-05");
  EXPECT_TRUE(written.empty());
  picker.dateEdit()->setDate(QDate(987, 2, 3));
  EXPECT_EQ(written, std::vector<QString>{"0987-02-03"});
}

TEST_F(CustomPeriodEditorTest, AppliesTheChosenRangeOncePerPressAndOnlyAValidOne) {
  std::vector<Period> applied;
  std::unique_ptr<SheetFrame> sheet(
      customPeriodEditor(LedgerRange{"2025-03-01", "2025-04-01", "Asia/Tokyo"}, [&](const Period& period) {
        applied.push_back(period);
      }));
  sheet->show();
  EXPECT_EQ(sheet->width(), 400);
  const auto pickers = sheet->findChildren<ReportDayPicker*>();
  ASSERT_EQ(pickers.size(), 2);
  EXPECT_EQ(pickers[0]->dateEdit()->date(), QDate(2025, 3, 1));
  EXPECT_EQ(pickers[1]->dateEdit()->date(), QDate(2025, 3, 31));
  auto* hint = sheet->findChild<ThemedLabel*>();
  EXPECT_FALSE(hint->isVisible());

  QTest::keyClick(pickers[0]->dateEdit(), Qt::Key_Return);
  ASSERT_EQ(applied.size(), 1u);
  EXPECT_EQ(applied[0], Period::custom(Day{2025, 3, 1}, Day{2025, 3, 31}));
  EXPECT_TRUE(sheet->isVisible());

  // The end before the start: no period, the hint, and Return does nothing.
  pickers[1]->dateEdit()->setDate(QDate(2025, 2, 28));
  EXPECT_FALSE(sheet->primaryButton()->isEnabled());
  EXPECT_TRUE(hint->isVisible());
  EXPECT_EQ(hint->text(), "Choose an end date on or after the start date.");
  QTest::keyClick(pickers[0]->dateEdit(), Qt::Key_Return);
  EXPECT_EQ(applied.size(), 1u);

  // One day.
  pickers[1]->dateEdit()->setDate(QDate(2025, 3, 1));
  sheet->primaryButton()->click();
  ASSERT_EQ(applied.size(), 2u);
  EXPECT_EQ(applied[1], Period::custom(Day{2025, 3, 1}, Day{2025, 3, 1}));

  QTest::keyClick(pickers[0]->dateEdit(), Qt::Key_Escape);
  EXPECT_FALSE(sheet->isVisible());
  EXPECT_EQ(applied.size(), 2u);
}

}  // namespace
}  // namespace pendrel
