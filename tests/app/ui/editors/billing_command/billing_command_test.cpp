// The billing sheet's commands run by the real command runner on a temporary ledger, read back with "billing show".
#include <gtest/gtest.h>

#include "app/ui/editors/core/billing_terms_form.h"
#include "core/all/core.h"
#include "core/cli/runner.h"
#include "tests/support/temp_folder.h"

namespace pendrel {
namespace {

class BillingCommandTest : public ::testing::Test {
 protected:
  void SetUp() override {
    run({"init", "--timezone", "UTC"});
    run({"client", "save", "--", "Acme"});
    run({"project", "add", "--kind", "billable", "--client=Acme", "--", "Site"});
  }
  std::string run(const std::vector<std::string>& arguments) {
    return CLI::run(arguments, std::nullopt, {{"PENDREL_DB", folder / "ledger.db"}, {"HOME", folder.path()}},
                    Core::operations())
        .value_or("");
  }
  // The listing of "billing show" with its line breaks and indents dropped.
  std::string terms() {
    std::string compact;
    for (char c : run({"billing", "show"})) {
      if (c != '\n' && c != ' ') compact += c;
    }
    return compact;
  }

  test::TempFolder folder;
};

TEST_F(BillingCommandTest, AClientsTermsAreStoredAsTyped) {
  BillingTermsForm form(BillingEditor::Scope::client, "Acme", std::nullopt, BillingTerms::empty, BillingTerms::empty);
  form.humanRate = "12,5";
  form.agentMode = "time";
  form.agentRate = " 80 ";
  form.markup = "1,25";
  form.cap = "500";
  ASSERT_TRUE(form.canSave());
  run(form.arguments());
  EXPECT_NE(terms().find(R"({"name":"Acme","human_rate":"12.50","agent_mode":"time","agent_rate":"80.00",)"
                         R"("usage_markup":"1.25","monthly_cap":"500.00"})"),
            std::string::npos)
      << terms();
}

TEST_F(BillingCommandTest, BlankAndHiddenFieldsClearOrKeepWhatTheSheetSends) {
  BillingTerms stored;
  stored.humanRate = "12.50";
  stored.agentMode = "time";
  stored.agentRate = "80.00";
  BillingTermsForm client(BillingEditor::Scope::client, "Acme", std::nullopt, stored, BillingTerms::empty);
  client.humanRate = "";
  // The agent rate is hidden under "usage" but still sent.
  client.agentMode = "usage";
  run(client.arguments());
  EXPECT_NE(terms().find(R"({"name":"Acme","human_rate":null,"agent_mode":"usage","agent_rate":"80.00",)"
                         R"("usage_markup":null,"monthly_cap":null})"),
            std::string::npos)
      << terms();

  // A project's blank terms leave everything to its client.
  BillingTermsForm project(BillingEditor::Scope::project, "Site", "Acme", BillingTerms::empty, stored);
  project.agentMode = "none";
  run(project.arguments());
  EXPECT_NE(terms().find(R"({"name":"Site","human_rate":null,"agent_mode":"none","agent_rate":null,)"
                         R"("usage_markup":null,"monthly_cap":null})"),
            std::string::npos)
      << terms();
}

TEST_F(BillingCommandTest, TheLargestMarkupIsStored) {
  BillingTermsForm form(BillingEditor::Scope::project, "Site", "Acme", BillingTerms::empty, BillingTerms::empty);
  form.markup = "100";
  ASSERT_TRUE(form.canSave());
  run(form.arguments());
  EXPECT_NE(terms().find(R"("usage_markup":"100")"), std::string::npos) << terms();
}

}  // namespace
}  // namespace pendrel
