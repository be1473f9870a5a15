#include "app/ui/editors/core/entry_editor_model.h"

#include <gtest/gtest.h>

#include "app/model/core/currency_format.h"

namespace pendrel {
namespace {

EntryEditorModel entry(bool expense, std::string amount, std::string description = "") {
  EntryEditorModel model;
  model.project.name = "Site";
  model.isExpense = expense;
  model.amount = std::move(amount);
  model.description = std::move(description);
  return model;
}

TEST(EntryEditorModel, TimeNeedsMoreThanZeroMinutesAndAnExpenseADescription) {
  struct Case {
    bool expense;
    const char* amount;
    const char* description;
    bool canSave;
    const char* handed;
  };
  const Case cases[] = {
      {false, "1,5", "", true, "1.5"},
      {false, "90", "", true, "90"},
      {false, "0.01", "", true, "0.01"},
      {false, "0", "", false, ""},
      {false, "0.00", "", false, ""},
      {false, "0,0", "", false, ""},
      {false, "12.345", "", false, ""},
      {false, "12.", "", false, ""},
      {false, ".5", "", false, ""},
      {false, "-5", "", false, ""},
      {false, "1e2", "", false, ""},
      {false, "30min", "", false, ""},
      {true, " 12.50 ", "fal", true, "12.50"},
      {true, "0", "fal", true, "0"},
      {true, "0.00", "fal", true, "0.00"},
      {true, "5", "   ", false, ""},
      {true, "abc", "fal", false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.expense << " " << c.amount);
    const EntryEditorModel model = entry(c.expense, c.amount, c.description);
    EXPECT_EQ(model.canSave(), c.canSave);
    if (c.canSave) {
      EXPECT_EQ(model.result()->amount, c.handed);
    }
  }
}

TEST(EntryEditorModel, HandsBackTheDetailTheTrimmedTaskAndReimbursingOnlyForExpenses) {
  EntryEditorModel time = entry(false, "30");
  time.reimbursable = true;
  EXPECT_EQ(time.activity, "other");
  auto result = time.result();
  ASSERT_TRUE(result);
  EXPECT_EQ(result->text, "other");
  EXPECT_EQ(result->task, "");
  EXPECT_FALSE(result->reimbursable);
  time.activity = "reviewing";
  time.task = "  WEB-42 ";
  EXPECT_EQ(time.result()->text, "reviewing");
  EXPECT_EQ(time.result()->task, "WEB-42");

  EntryEditorModel expense = entry(true, "12", "  fal asset generation ");
  expense.reimbursable = true;
  EXPECT_EQ(expense.result()->text, "fal asset generation");
  EXPECT_TRUE(expense.result()->reimbursable);
  EXPECT_EQ(expense.primaryTitle(), "Log expense");
  EXPECT_EQ(time.primaryTitle(), "Log time");
}

TEST(EntryEditorModel, APresetIsSelectedOnlyForItsExactText) {
  for (const auto& [text, selected] : std::vector<std::pair<std::string, bool>>{
           {"30", true}, {"30.0", false}, {" 30", false}, {"45", false}}) {
    SCOPED_TRACE(text);
    EXPECT_EQ(entry(false, text).presetSelected("30"), selected);
  }
  EXPECT_EQ(EntryEditorModel::presets()[2], (EntryEditorModel::Choice{"1 h", "60"}));
}

TEST(EntryEditorModel, TheSubtitleShowsTheModeTheClientAndTodayInTheUsersLocale) {
  // 2025-03-14 12:00 UTC, a Friday.
  const double friday = 1741953600000.0;
  const DateTexts english("en_US", TimeZone::utc());
  const DateTexts german("de_DE", TimeZone::utc());
  EntryEditorModel time = entry(false, "");
  EXPECT_EQ(time.subtitle(english, friday), "Log human time \u00B7 Friday, March 14");
  time.project.client = "Acme";
  EXPECT_EQ(time.subtitle(german, friday), "Log human time \u00B7 Acme \u00B7 Freitag, 14. M\u00E4rz");
  EXPECT_EQ(entry(true, "").subtitle(english, friday), "Log expense \u00B7 Friday, March 14");
}

TEST(EntryEditorModel, TheCurrencyPrefixIsTheLocalesSymbolOrTheCode) {
  EXPECT_EQ(currencySymbol("de_DE", "EUR"), "\u20AC");
  EXPECT_EQ(currencySymbol("en_US", "USD"), "$");
  EXPECT_EQ(currencySymbol("en_US", "XQQ"), "XQQ");
  EXPECT_EQ(currencySymbol("en_US", "EURO"), "EURO");
}

}  // namespace
}  // namespace pendrel
