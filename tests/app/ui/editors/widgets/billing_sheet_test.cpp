#include "app/ui/editors/billing_sheet.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include "app/ui/kit/sheet_button.h"
#include "app/ui/kit/sheet_field.h"
#include "app/ui/kit/sheet_header.h"
#include "app/ui/kit/sheet_label.h"
#include "app/ui/kit/sheet_menu.h"
#include "tests/app/qt_application.h"

namespace pendrel {
namespace {

using Words = std::vector<std::string>;

class BillingSheetTest : public ::testing::Test {
 protected:
  void SetUp() override { test::application(); }

  std::unique_ptr<BillingSheet> open(BillingEditor::Scope scope, const std::string& name,
                                     const EditorInputs::Billing& terms) {
    auto sheet = std::make_unique<BillingSheet>(scope, name, terms, [this](Words words) { saved.push_back(words); });
    sheet->show();
    return sheet;
  }
  static void type(SheetTextField* field, const QString& text) {
    field->lineEdit()->selectAll();
    QTest::keyClicks(field->lineEdit(), text);
  }

  std::vector<Words> saved;
};

TEST_F(BillingSheetTest, AClientsSheetSavesItsWholeCommandOncePerPress) {
  auto sheet = open(BillingEditor::Scope::client, "Acme", {std::nullopt, {}, {}, "EUR"});
  EXPECT_EQ(sheet->width(), 540);
  EXPECT_EQ(sheet->header()->titleLabel()->fullText(), "Billing");
  EXPECT_EQ(sheet->header()->dot(), nullptr);
  EXPECT_EQ(sheet->humanRateField()->lineEdit()->placeholderText(), "Not set");
  ASSERT_NE(sheet->capField(), nullptr);
  EXPECT_EQ(sheet->capField()->lineEdit()->placeholderText(), "No cap");
  EXPECT_EQ(sheet->modeMenu()->shownText(), "Not billed");
  type(sheet->humanRateField(), "12,5");
  sheet->modeMenu()->setSelection(QString("time"));
  emit sheet->modeMenu()->selectionChanged(QString("time"));
  EXPECT_TRUE(sheet->showsAgentRate());
  type(sheet->agentRateField(), "80");
  QTest::keyClick(sheet.get(), Qt::Key_Return);
  sheet->primaryButton()->click();
  const Words expected{"billing",        "set",          "--client=Acme", "--human-rate=12.5", "--agent-mode=time",
                       "--agent-rate=80", "--markup=", "--cap="};
  EXPECT_EQ(saved, (std::vector<Words>{expected, expected}));
  EXPECT_TRUE(sheet->isVisible());
}

TEST_F(BillingSheetTest, ModeShowsItsFieldsAndHiddenInvalidTextStillBlocksSave) {
  auto sheet = open(BillingEditor::Scope::client, "Acme", {std::nullopt, {}, {}, "EUR"});
  EXPECT_FALSE(sheet->showsAgentRate());
  EXPECT_FALSE(sheet->showsMarkup());
  EXPECT_EQ(sheet->agentHelpLabel()->text(), "Agents stay off the invoice. Their time and tokens are still tracked.");
  sheet->modeMenu()->setSelection(QString("time"));
  emit sheet->modeMenu()->selectionChanged(QString("time"));
  type(sheet->agentRateField(), "12.345");
  EXPECT_FALSE(sheet->primaryButton()->isEnabled());
  emit sheet->modeMenu()->selectionChanged(QString("usage"));
  EXPECT_FALSE(sheet->showsAgentRate());
  EXPECT_TRUE(sheet->showsMarkup());
  EXPECT_FALSE(sheet->primaryButton()->isEnabled());
  QTest::keyClick(sheet.get(), Qt::Key_Return);
  EXPECT_TRUE(saved.empty());
  // Escape closes without a hand-back.
  QTest::keyClick(sheet.get(), Qt::Key_Escape);
  EXPECT_FALSE(sheet->isVisible());
  EXPECT_TRUE(saved.empty());
}

TEST_F(BillingSheetTest, AProjectShowsItsClientsTermsAsPlaceholders) {
  BillingTerms acme;
  acme.agentMode = "usage";
  acme.usageMarkup = "1.5";
  acme.humanRate = "12.50";
  auto sheet = open(BillingEditor::Scope::project, "Site", {"Acme", {}, acme, "EUR"});
  EXPECT_NE(sheet->header()->dot(), nullptr);
  EXPECT_EQ(sheet->header()->subtitleLabel()->fullText(),
            QString::fromUtf8("Leave a field blank to use Acme\u2019s terms."));
  EXPECT_EQ(sheet->humanRateField()->lineEdit()->placeholderText(), "Acme: 12.50");
  EXPECT_EQ(sheet->markupField()->lineEdit()->placeholderText(), QString::fromUtf8("Acme: 1.5\u00D7"));
  EXPECT_EQ(sheet->modeMenu()->shownText(), "Same as client (Usage)");
  EXPECT_EQ(sheet->capField(), nullptr);
  EXPECT_FALSE(sheet->showsAgentRate());
  EXPECT_TRUE(sheet->showsMarkup());
  sheet->primaryButton()->click();
  EXPECT_EQ(saved, (std::vector<Words>{{"billing", "set", "--project=Site", "--human-rate=", "--agent-mode=",
                                        "--agent-rate=", "--markup="}}));
}

TEST_F(BillingSheetTest, AStoredNoneShowsThePlaceholderAndIsKept) {
  BillingTerms stored;
  stored.agentMode = "none";
  stored.humanRate = "120.00";
  auto sheet = open(BillingEditor::Scope::client, "Acme", {std::nullopt, stored, {}, "EUR"});
  EXPECT_EQ(sheet->modeMenu()->shownText(), QString::fromUtf8("Choose\u2026"));
  EXPECT_EQ(sheet->humanRateField()->text(), "120.00");
  sheet->primaryButton()->click();
  ASSERT_EQ(saved.size(), 1u);
  EXPECT_EQ(saved[0][4], "--agent-mode=none");
}

TEST_F(BillingSheetTest, SavingIsHeldWhileAnOperationRuns) {
  auto sheet = open(BillingEditor::Scope::client, "Acme", {std::nullopt, {}, {}, "EUR"});
  sheet->setSaveHeld(true);
  QTest::keyClick(sheet.get(), Qt::Key_Return);
  EXPECT_TRUE(saved.empty());
  sheet->setSaveHeld(false);
  QTest::keyClick(sheet.get(), Qt::Key_Return);
  EXPECT_EQ(saved.size(), 1u);
}

}  // namespace
}  // namespace pendrel
