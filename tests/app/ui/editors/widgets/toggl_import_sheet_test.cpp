#include "app/ui/editors/toggl_import_sheet.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QTest>

#include "app/model/ledger_model.h"
#include "app/ui/kit/sheet_button.h"
#include "tests/app/qt_application.h"

namespace pendrel {
namespace {

struct ImportCall {
  std::int64_t project;
  std::string target;
  std::string start;
  std::string end;
  friend bool operator==(const ImportCall&, const ImportCall&) = default;
};

// 2025-06-15T12:00:00Z.
constexpr std::int64_t midJune = 1749988800000;

Snapshot shown(std::string start, std::string endExclusive, std::vector<Project> projects) {
  Snapshot snapshot;
  snapshot.start = std::move(start);
  snapshot.endExclusive = std::move(endExclusive);
  snapshot.timezone = "Europe/Berlin";
  snapshot.projects = std::move(projects);
  return snapshot;
}

class TogglImportSheetTest : public ::testing::Test {
 protected:
  void SetUp() override { test::application(); }

  std::unique_ptr<TogglImportSheet> open(std::vector<TogglProject> sources, const Snapshot& snapshot) {
    auto sheet = std::make_unique<TogglImportSheet>(
        std::move(sources), snapshot, midJune,
        [this](const TogglProject& p, std::string t, std::string s, std::string e) {
          calls.push_back({p.id, t, s, e});
        });
    sheet->show();
    return sheet;
  }

  std::vector<ImportCall> calls;
};

TEST_F(TogglImportSheetTest, OpensOnTheShownMonthWithTheOnlyChoicesAndImportsOncePerPress) {
  auto sheet = open({{42, "Website", false, std::nullopt}}, shown("2025-03-01", "2025-04-01", {{"Site", "Acme"}}));
  EXPECT_EQ(sheet->width(), 480);
  EXPECT_EQ(sheet->sourcePicker()->currentText(), QString::fromUtf8("Website \u00B7 #42"));
  EXPECT_EQ(sheet->targetPicker()->currentText(), "Site / Acme");
  EXPECT_EQ(sheet->firstDayPicker()->date(), QDate(2025, 3, 1));
  EXPECT_EQ(sheet->lastDayPicker()->date(), QDate(2025, 3, 31));
  EXPECT_TRUE(sheet->rangeWarning()->isHidden());
  QTest::keyClick(sheet.get(), Qt::Key_Return);
  sheet->primaryButton()->click();
  EXPECT_EQ(calls, (std::vector<ImportCall>{{42, "Site", "2025-03-01", "2025-04-01"},
                                            {42, "Site", "2025-03-01", "2025-04-01"}}));
  EXPECT_TRUE(sheet->isVisible());
}

TEST_F(TogglImportSheetTest, WarnsAndWaitsWhenTheRangeIsLongerThan31Days) {
  auto sheet = open({{42, "Website", false, std::nullopt}}, shown("2025-01-01", "2025-04-01", {{"Site"}}));
  EXPECT_FALSE(sheet->rangeWarning()->isHidden());
  EXPECT_EQ(sheet->rangeWarning()->text(), "Choose a date range of 1 to 31 days.");
  EXPECT_FALSE(sheet->primaryButton()->isEnabled());
  QTest::keyClick(sheet.get(), Qt::Key_Return);
  EXPECT_TRUE(calls.empty());
  sheet->lastDayPicker()->setDate(QDate(2025, 1, 31));
  EXPECT_TRUE(sheet->rangeWarning()->isHidden());
  EXPECT_TRUE(sheet->primaryButton()->isEnabled());
  sheet->lastDayPicker()->setDate(QDate(2025, 2, 1));
  EXPECT_FALSE(sheet->rangeWarning()->isHidden());
  sheet->firstDayPicker()->setDate(QDate(2025, 2, 2));
  EXPECT_FALSE(sheet->rangeWarning()->isHidden());
  EXPECT_FALSE(sheet->primaryButton()->isEnabled());
}

TEST_F(TogglImportSheetTest, ChoosingProjectsEnablesTheImportAndHandsBackTheNameAlone) {
  auto sheet = open({{42, "Website", false, std::nullopt}, {7, "Legacy", true, std::nullopt}},
                    shown("2025-03-30", "2025-04-01", {{"Site", "Acme"}, {"Blog"}}));
  EXPECT_EQ(sheet->sourcePicker()->currentText(), "Choose project");
  EXPECT_EQ(sheet->sourcePicker()->itemText(2), QString::fromUtf8("Legacy (archived) \u00B7 #7"));
  EXPECT_FALSE(sheet->primaryButton()->isEnabled());
  sheet->sourcePicker()->setCurrentIndex(2);
  emit sheet->sourcePicker()->activated(2);
  EXPECT_FALSE(sheet->primaryButton()->isEnabled());
  sheet->targetPicker()->setCurrentIndex(1);
  emit sheet->targetPicker()->activated(1);
  EXPECT_TRUE(sheet->primaryButton()->isEnabled());
  sheet->primaryButton()->click();
  EXPECT_EQ(calls, (std::vector<ImportCall>{{7, "Site", "2025-03-30", "2025-04-01"}}));
}

TEST_F(TogglImportSheetTest, EveryShowingStartsAgainFromTheShownPeriod) {
  auto sheet = open({{42, "Website", false, std::nullopt}}, shown("2025-03-01", "2025-04-01", {{"Site"}}));
  sheet->firstDayPicker()->setDate(QDate(2025, 3, 20));
  sheet->hide();
  sheet->show();
  EXPECT_EQ(sheet->firstDayPicker()->date(), QDate(2025, 3, 1));
}

TEST_F(TogglImportSheetTest, ImportFollowsTheModelsBusyState) {
  LedgerModel model;
  LedgerModel::Done finish;
  model.perform("Importing\u2026", [&](LedgerModel::Done done) { finish = std::move(done); });
  std::unique_ptr<CompactSheet> sheet(togglImportEditor(model, {{42, "Website", false, std::nullopt}},
                                                        shown("2025-03-01", "2025-04-01", {{"Site"}}),
                                                        [this](const TogglProject& p, auto...) {
                                                          calls.push_back({p.id, "", "", ""});
                                                        }));
  sheet->show();
  EXPECT_FALSE(sheet->primaryButton()->isEnabled());
  QTest::keyClick(sheet.get(), Qt::Key_Return);
  EXPECT_TRUE(calls.empty());
  finish(nullptr);
  EXPECT_TRUE(sheet->primaryButton()->isEnabled());
}

}  // namespace
}  // namespace pendrel
