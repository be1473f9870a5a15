#include "app/ui/editors/plan_sheets.h"

#include <gtest/gtest.h>

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include "app/model/ledger_model.h"
#include "app/ui/kit/compact_sheet.h"
#include "app/ui/kit/sheet_button.h"
#include "tests/app/qt_application.h"

namespace pendrel {
namespace {

using Prices = std::vector<std::vector<std::string>>;

struct PlanCall {
  std::string name;
  std::optional<std::string> monthly;
  std::string provider;
  friend bool operator==(const PlanCall&, const PlanCall&) = default;
};

class PlanSheetsTest : public ::testing::Test {
 protected:
  void SetUp() override { test::application(); }

  // The field labelled so in the sheet's form.
  static QLineEdit* field(CompactSheet& sheet, const QString& label) {
    for (QLineEdit* edit : sheet.findChildren<QLineEdit*>()) {
      if (edit->accessibleName() == label) return edit;
    }
    return nullptr;
  }
  static void type(QLineEdit* edit, const QString& text) {
    edit->selectAll();
    QTest::keyClicks(edit, text);
  }

  // Holds the model busy until `finish` runs.
  void holdBusy() {
    model.perform("Saving\u2026", [this](LedgerModel::Done done) { finish = std::move(done); });
  }

  LedgerModel model;
  LedgerModel::Done finish;
};

TEST_F(PlanSheetsTest, PriceSheetOpensWithStoredPricesAndSavesOncePerPress) {
  Prices saved;
  std::unique_ptr<CompactSheet> sheet(priceEditor(model, ModelPrice{"anthropic", "claude-opus", Tokens{300, 30, 375, 1500}, {}},
                                                  "EUR", [&](std::vector<std::string> p) { saved.push_back(p); }));
  sheet->show();
  EXPECT_EQ(sheet->width(), 420);
  EXPECT_EQ(sheet->titleLabel()->text(), "claude-opus");
  EXPECT_EQ(field(*sheet, "Uncached input")->text(), "3.00");
  EXPECT_EQ(field(*sheet, "Output")->text(), "15.00");
  type(field(*sheet, "Cache reads"), "0,3");
  QTest::keyClick(sheet.get(), Qt::Key_Return);
  sheet->primaryButton()->click();
  EXPECT_EQ(saved, (Prices{{"3.00", "0.3", "3.75", "15.00"}, {"3.00", "0.3", "3.75", "15.00"}}));
  EXPECT_TRUE(sheet->isVisible());
}

TEST_F(PlanSheetsTest, PriceSheetWithoutPricesWaitsForAllFour) {
  Prices saved;
  std::unique_ptr<CompactSheet> sheet(
      priceEditor(model, ModelPrice{"openai", "gpt-5", std::nullopt, {}}, "USD", [&](auto p) { saved.push_back(p); }));
  sheet->show();
  EXPECT_FALSE(sheet->primaryButton()->isEnabled());
  type(field(*sheet, "Uncached input"), "1.25");
  type(field(*sheet, "Cache reads"), "0");
  type(field(*sheet, "Cache writes"), "1.5");
  EXPECT_FALSE(sheet->primaryButton()->isEnabled());
  QTest::keyClick(sheet.get(), Qt::Key_Return);
  EXPECT_TRUE(saved.empty());
  type(field(*sheet, "Output"), "10");
  EXPECT_TRUE(sheet->primaryButton()->isEnabled());
  // Escape closes without a hand-back.
  QTest::keyClick(sheet.get(), Qt::Key_Escape);
  EXPECT_TRUE(saved.empty());
  EXPECT_FALSE(sheet->isVisible());
}

TEST_F(PlanSheetsTest, PrimaryButtonsFollowTheModelsBusyState) {
  Prices saved;
  std::unique_ptr<CompactSheet> sheet(priceEditor(model, ModelPrice{"openai", "gpt-5", Tokens{1, 1, 1, 1}, {}},
                                                  "USD", [&](auto p) { saved.push_back(p); }));
  sheet->show();
  holdBusy();
  EXPECT_FALSE(sheet->primaryButton()->isEnabled());
  QTest::keyClick(sheet.get(), Qt::Key_Return);
  EXPECT_TRUE(saved.empty());
  finish(nullptr);
  EXPECT_TRUE(sheet->primaryButton()->isEnabled());

  // A plan sheet opened while busy starts disabled, its Remove too.
  holdBusy();
  std::unique_ptr<CompactSheet> plan(
      subscriptionEditor(model, Subscription{"Pro", "20", std::nullopt}, "EUR", [](auto...) {}));
  EXPECT_FALSE(plan->primaryButton()->isEnabled());
  EXPECT_FALSE(plan->destructiveButton()->isEnabled());
  finish(nullptr);
  EXPECT_TRUE(plan->primaryButton()->isEnabled());
  EXPECT_TRUE(plan->destructiveButton()->isEnabled());
}

TEST_F(PlanSheetsTest, AddingAPlanHandsBackTrimmedValuesAndAnEmptyProvider) {
  std::vector<PlanCall> calls;
  std::unique_ptr<CompactSheet> sheet(subscriptionEditor(
      model, std::nullopt, "EUR", [&](std::string n, std::optional<std::string> m, std::string p) {
        calls.push_back({n, m, p});
      }));
  sheet->show();
  EXPECT_EQ(sheet->titleLabel()->text(), "Add subscription");
  EXPECT_EQ(sheet->destructiveButton(), nullptr);
  EXPECT_EQ(field(*sheet, "Provider")->placeholderText(), "OpenAI, Anthropic, or another provider");
  EXPECT_EQ(field(*sheet, "Plan name")->placeholderText(), "ChatGPT Pro or Claude Pro");
  ASSERT_NE(field(*sheet, "Monthly fee (EUR)"), nullptr);
  type(field(*sheet, "Plan name"), "   ");
  type(field(*sheet, "Monthly fee (EUR)"), "20,5");
  EXPECT_FALSE(sheet->primaryButton()->isEnabled());
  type(field(*sheet, "Plan name"), " Claude Pro ");
  QTest::keyClick(sheet.get(), Qt::Key_Return);
  EXPECT_EQ(calls, (std::vector<PlanCall>{{"Claude Pro", "20.5", ""}}));
  type(field(*sheet, "Monthly fee (EUR)"), "20.555");
  EXPECT_FALSE(sheet->primaryButton()->isEnabled());
}

TEST_F(PlanSheetsTest, RemoveHandsBackTheStoredNameWhateverTheFeeHolds) {
  std::vector<PlanCall> calls;
  std::unique_ptr<CompactSheet> sheet(subscriptionEditor(
      model, Subscription{"ChatGPT Pro", "200.00", "OpenAI"}, "USD",
      [&](std::string n, std::optional<std::string> m, std::string p) { calls.push_back({n, m, p}); }));
  sheet->show();
  EXPECT_EQ(sheet->titleLabel()->text(), "Edit subscription");
  EXPECT_FALSE(field(*sheet, "Plan name")->isEnabled());
  EXPECT_EQ(field(*sheet, "Plan name")->text(), "ChatGPT Pro");
  EXPECT_EQ(field(*sheet, "Monthly fee (USD)")->text(), "200.00");
  type(field(*sheet, "Monthly fee (USD)"), "lots");
  ASSERT_NE(sheet->destructiveButton(), nullptr);
  sheet->destructiveButton()->click();
  EXPECT_EQ(calls, (std::vector<PlanCall>{{"ChatGPT Pro", std::nullopt, "OpenAI"}}));
  EXPECT_TRUE(sheet->isVisible());
}

}  // namespace
}  // namespace pendrel
