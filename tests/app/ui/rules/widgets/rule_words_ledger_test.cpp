// The rule sheet's words through the real "focus save-rule", "delete-rule" and "auto-rules" on a temporary
// ledger: what they save comes back from "focus config", and a project named "-Dash" switches too.
#include <gtest/gtest.h>

#include "app/ui/rules/core/rule_form.h"
#include "app/ui/rules/core/rule_texts.h"
#include "core/all/core.h"
#include "core/cli/runner.h"
#include "core/engine/base/json.h"
#include "tests/app/recorder/test_recorder.h"

namespace pendrel {
namespace {

class RuleWordsLedgerTest : public ::testing::Test, protected test::RecorderOnLedger {
 protected:
  void SetUp() override {
    run({"init", "--timezone", "UTC"});
    run({"client", "save", "Acme"});
    run({"project", "add", "Site", "--kind", "billable", "--client", "Acme"});
    run({"project", "add", "--kind", "internal", "--", "-Dash"});
  }
  std::string run(const std::vector<std::string>& arguments) {
    return CLI::run(arguments, std::nullopt, {{"PENDREL_DB", ledger}, {"HOME", folder.path()}}, Core::operations())
        .value_or("");
  }
  // The saved rules as "focus config" lists them.
  std::vector<FocusRule> configRules() {
    std::vector<FocusRule> rules;
    const JSON config = JSON::parse(run({"focus", "config"}));
    for (const JSON& rule : *config["rules"].arrayValue()) {
      rules.push_back(FocusRule::fromJSON(rule));
    }
    return rules;
  }
};

TEST_F(RuleWordsLedgerTest, SavedWordsComeBackFromTheConfiguration) {
  using MakeForm = RuleForm (*)();
  const MakeForm forms[] = {
      [] {
        return RuleForm{.windowTitle = " Client portal ", .windowAppName = "Chrome", .windowAppID = "com.google.Chrome",
                        .tag = " Review ", .project = "Site"};
      },
      [] { return RuleForm{.field = "app", .appName = "Alpha Editor", .appID = "alpha-editor", .project = "-Dash"}; },
      [] {
        return RuleForm{.field = "website", .website = "example.com/docs?q=1", .chromeWindow = "Work",
                        .profileChoice = ProfileChoice::extensionLabel(), .profileLabel = "Home", .track = false};
      },
  };
  for (const MakeForm form : forms) {
    ASSERT_EQ(test::failureOf(recorder.applyRuleChange(form().saveWords(std::nullopt))), "");
  }

  const std::vector<FocusRule> saved = configRules();
  ASSERT_EQ(saved.size(), 3u);
  EXPECT_EQ(recorder.rules(), saved) << "the recorder applied what the ledger holds";
  const FocusRule& app = saved[0];
  EXPECT_EQ(app.field, "app");
  EXPECT_EQ(app.keyword, "Alpha Editor");
  EXPECT_EQ(app.appID, "alpha-editor");
  EXPECT_EQ(app.project, "-Dash");
  const FocusRule& url = saved[1];
  EXPECT_EQ(url.field, "url");
  EXPECT_EQ(url.keyword, "https://example.com/docs");
  EXPECT_EQ(url.appScope, "Work");
  EXPECT_EQ(url.chromeProfile, "Home");
  EXPECT_TRUE(url.isIgnored());
  const FocusRule& window = saved[2];
  EXPECT_EQ(window.keyword, "Client portal");
  EXPECT_EQ(window.appID, "com.google.Chrome");
  EXPECT_EQ(window.appScope, "Chrome");
  EXPECT_EQ(window.tag, "Review");

  // Edited from its own prefill, the rule keeps its id; removing deletes it.
  RuleForm edited = RuleForm::prefilled({.rule = window});
  edited.windowTitle = "Portal";
  ASSERT_EQ(test::failureOf(recorder.applyRuleChange(edited.saveWords(window))), "");
  const std::vector<FocusRule> after = configRules();
  ASSERT_EQ(after.size(), 3u);
  EXPECT_EQ(after[2].id, window.id);
  EXPECT_EQ(after[2].keyword, "Portal");
  ASSERT_EQ(test::failureOf(recorder.applyRuleChange(removeRuleWords(after[2]))), "");
  EXPECT_EQ(configRules().size(), 2u);
}

TEST_F(RuleWordsLedgerTest, AutomaticMatchingSwitchesForAnyName) {
  ASSERT_EQ(test::failureOf(recorder.applyRuleChange(RuleTexts::automaticWords("-Dash", false))), "");
  EXPECT_EQ(recorder.autoRulesOff(), std::set<std::string>{"-Dash"});
  ASSERT_EQ(test::failureOf(recorder.applyRuleChange(RuleTexts::automaticWords("-Dash", true))), "");
  EXPECT_TRUE(recorder.autoRulesOff().empty());
  EXPECT_NE(test::failureOf(recorder.applyRuleChange(RuleTexts::automaticWords("Nowhere", false))), "");
}

}  // namespace
}  // namespace pendrel
