#include "app/ui/editors/core/plan_forms.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>

#include "tests/support/run_program.h"
#include "tests/support/temp_folder.h"

namespace pendrel {
namespace {

using Texts = std::vector<std::string>;

ModelPrice priced(Tokens prices) { return ModelPrice{"anthropic", "claude-sonnet", prices, std::nullopt}; }

// The German locale, made in a folder of the test's own, is the process's locale while it lives.
class GermanLocale {
 public:
  GermanLocale() : before_(std::setlocale(LC_ALL, nullptr)) {
    const test::ProgramRun made = test::runProgram({"localedef", "-i", "de_DE", "-f", "UTF-8", folder_ / "de_DE.UTF-8"});
    if (made.status != 0) return;
    ::setenv("LOCPATH", folder_.path().c_str(), 1);
    active_ = std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr;
  }
  ~GermanLocale() {
    std::setlocale(LC_ALL, before_.c_str());
    ::unsetenv("LOCPATH");
  }
  bool active() const { return active_; }

 private:
  std::string before_;
  test::TempFolder folder_;
  bool active_ = false;
};

TEST(PriceFormTest, FillsStoredPricesWithTwoDecimalsAndAPointInEveryLocale) {
  // The app sets the user's locale, in which printf would write "2,50".
  const GermanLocale german;
  if (!german.active()) GTEST_SKIP() << "the German locale cannot be made here";
  char printed[16];
  std::snprintf(printed, sizeof printed, "%.2f", 2.5);
  ASSERT_STREQ(printed, "2,50");
  PriceForm form;
  form.fill(priced({300, 30, 375, 1500}));
  EXPECT_EQ(form.values, (std::array<std::string, 4>{"3.00", "0.30", "3.75", "15.00"}));
  EXPECT_EQ(PriceForm::priceText(250), "2.50");
  EXPECT_EQ(PriceForm::priceText(1), "0.01");
  EXPECT_EQ(PriceForm::priceText(0), "0.00");
}

TEST(PriceFormTest, WithoutStoredPricesTheValuesStay) {
  PriceForm form;
  form.fill(priced({1, 2, 3, 4}));
  form.values[0] = "9";
  form.fill(ModelPrice{"openai", "gpt", std::nullopt, std::nullopt});
  EXPECT_EQ(form.values[0], "9");
  PriceForm fresh;
  fresh.fill(ModelPrice{"openai", "gpt", std::nullopt, std::nullopt});
  EXPECT_EQ(fresh.values, (std::array<std::string, 4>{}));
  EXPECT_FALSE(fresh.canSave());
}

TEST(PriceFormTest, AcceptsOnlyFourAmounts) {
  PriceForm form;
  form.values = {"3", "0,3", " 3.75 ", "15"};
  EXPECT_EQ(form.accepted(), (Texts{"3", "0.3", "3.75", "15"}));
  form.values = {"0", "0", "0", "0"};
  EXPECT_TRUE(form.canSave());
  for (const char* bad : {"abc", "1.234", "", "  "}) {
    form.values = {"3", "0.3", bad, "15"};
    EXPECT_FALSE(form.canSave()) << bad;
  }
}

TEST(PlanFormTest, AddingHandsBackTrimmedValuesAndAnEmptyProvider) {
  PlanForm form(std::nullopt);
  EXPECT_EQ(form.title(), "Add subscription");
  EXPECT_FALSE(form.removal());
  form.name = "  Claude Pro ";
  form.monthly = "20,5";
  EXPECT_EQ(form.saved(), (PlanSave{"Claude Pro", "20.5", ""}));
  form.provider = " Anthropic\n";
  EXPECT_EQ(form.saved()->provider, "Anthropic");
}

TEST(PlanFormTest, RefusesABlankNameOrAFeeThatIsNoAmount) {
  PlanForm form(std::nullopt);
  form.name = "   ";
  form.monthly = "20";
  EXPECT_FALSE(form.canSave());
  form.name = "Pro";
  for (const char* fee : {"20.555", "", "-5", "twenty"}) {
    form.monthly = fee;
    EXPECT_FALSE(form.canSave()) << fee;
  }
}

TEST(PlanFormTest, EditingStartsFromThePlanAndRemovesByItsStoredName) {
  PlanForm form(Subscription{"ChatGPT Pro ", "200.00", "OpenAI"});
  EXPECT_TRUE(form.editing());
  EXPECT_EQ(form.title(), "Edit subscription");
  EXPECT_EQ(form.name, "ChatGPT Pro ");
  EXPECT_EQ(form.monthly, "200.00");
  EXPECT_EQ(form.provider, "OpenAI");
  form.monthly = "not an amount";
  form.provider = " OpenAI Inc ";
  EXPECT_EQ(form.removal(), (PlanSave{"ChatGPT Pro ", std::nullopt, "OpenAI Inc"}));
  EXPECT_EQ(PlanForm(Subscription{"Plan", "5", std::nullopt}).provider, "");
}

}  // namespace
}  // namespace pendrel
