// Commands run in-process with the app's error texts, and real snapshot output decoded.
#include "app/model/core/ledger.h"

#include <gtest/gtest.h>

#include "app/model/core/command_arguments.h"
#include "tests/core/billing/billing_ledger.h"
#include "tests/support/scoped_variable.h"

namespace pendrel {
namespace {

class LedgerCommands : public test::BillingLedger {
 protected:
  test::ScopedVariable database{"PENDREL_DB", path};

  // The message of the CommandError that running throws, or "" when it succeeds.
  static std::string failure(const std::vector<std::string>& arguments,
                             const std::optional<std::string>& input = std::nullopt,
                             const std::optional<std::string>& secretInput = std::nullopt) {
    try {
      Ledger::runCommand(arguments, input, secretInput);
    } catch (const Ledger::CommandError& error) {
      EXPECT_STREQ(error.what(), error.message().c_str());
      return error.message();
    }
    return "";
  }
};

TEST_F(LedgerCommands, UnknownCommandsNameAtMostTheirFirstTwoWords) {
  const std::vector<std::pair<std::vector<std::string>, std::string>> cases{
      {{"frobnicate"}, "Quillfen doesn't know the command frobnicate."},
      {{"frob", "nicate", "--secret=x", "Private"}, "Quillfen doesn't know the command frob nicate."},
      {{"call", "list_projects"}, "Quillfen doesn't know the command call list_projects."},
      {{}, "Quillfen doesn't know the command ."},
  };
  for (const auto& [arguments, message] : cases) EXPECT_EQ(failure(arguments), message);
}

// Engine failures show their message alone; a refused command line keeps the
// prefix that marks a usage error.
TEST_F(LedgerCommands, FailuresCarryTheAppsTexts) {
  ledger("EUR");
  EXPECT_EQ(Ledger::runCommand({"project", "add", "Website", "--kind", "billable", "--client", "Acme"}, std::nullopt, std::nullopt), "");
  EXPECT_EQ(failure({"project", "add", "Website", "--kind", "internal", "--new-only"}),
            "A project with this name already exists");
  EXPECT_EQ(failure({"time", "Nowhere", "--minutes", "5"}), "Unknown project: Nowhere");
  EXPECT_EQ(failure({"project", "add", "X"}), "pendrel: error: the following arguments are required: --kind");
  EXPECT_EQ(failure({"time", "Website"}), "pendrel: error: the following arguments are required: --minutes");
}

TEST_F(LedgerCommands, SecretInputWinsOverInput) {
  ledger("EUR");
  const std::string blocks = "[]";
  EXPECT_EQ(failure({"focus", "record"}, "not json", blocks), "");
  EXPECT_NE(failure({"focus", "record"}, blocks, "not json"), "");
  EXPECT_EQ(failure({"focus", "record"}, blocks, std::nullopt), "");
}

// The snapshot command's own output, from a ledger with human time, agent
// work, usage, billing terms and an exchange rate, decodes whole.
TEST_F(LedgerCommands, DecodesRealSnapshotOutput) {
  ledger("EUR", "Europe/Berlin");
  project("Website", "Acme");
  project("my_project", std::nullopt, "internal");
  human("Website", at("2025-03-05T09:00"), 5400000);
  human("my_project", at("2025-03-06T23:30"), 3600000);
  runtime("Website", "s-1", at("2025-03-07T10:00"), 1800000);
  usage("Website", at("2025-03-07T10:30"), "0.42", 1200);
  add({{"kind", "usage"}, {"at", at("2025-03-08T08:00")}, {"provider", "claude"}, {"model", "opus"}, {"input", 50}});
  terms({{"client", "Acme"}, {"human_rate", "90"}, {"agent_mode", "hybrid"}, {"agent_rate", "40"}});
  rate("0.92");

  const std::string output = Ledger::runCommand(
      CommandArguments({"snapshot"}).flag("--with-human-time").option("--start", "2025-03-01").option("--end", "2025-04-01").vector(),
      std::nullopt, std::nullopt);
  const Snapshot snapshot = Ledger::decodeSnapshot(output);
  const JSON document = JSON::parse(output);
  EXPECT_EQ(snapshot.start, "2025-03-01");
  EXPECT_EQ(snapshot.endExclusive, "2025-04-01");
  EXPECT_EQ(snapshot.timezone, "Europe/Berlin");
  EXPECT_EQ(snapshot.currency, "EUR");
  EXPECT_EQ(snapshot.database, path);
  EXPECT_EQ(snapshot.dateLabel(), "Mar 1 \u2013 Mar 31, 2025");
  EXPECT_EQ(snapshot.dailyHumanMillis.at("2025-03-05"), 5400000.0);
  EXPECT_EQ(snapshot.totals.humanHours, document["totals"]["human_hours"].stringValue());
  ASSERT_EQ(snapshot.activity.size(), document["activity"].arrayValue()->size());
  ASSERT_FALSE(snapshot.activity.empty());
  EXPECT_EQ(snapshot.activity[0].lastAt, document["activity"].arrayValue()->at(0)["last_at"].doubleValue());
  ASSERT_EQ(snapshot.activity.size(), 2u);
  EXPECT_EQ(snapshot.activity[0].provider, "claude");
  EXPECT_EQ(snapshot.activity[1].project, "Website");
  EXPECT_EQ(snapshot.activity[1].sessions->front().id, "s-1");
  EXPECT_EQ(snapshot.activity[1].client, "Acme");
  EXPECT_EQ(snapshot.unassigned().size(), 1u);
  EXPECT_EQ(snapshot.projectTotals.count("my_project"), 1u);
  ASSERT_EQ(snapshot.projects.size(), 2u);
  EXPECT_EQ(snapshot.projects[0].name, "Website");
  EXPECT_EQ(snapshot.projects[0].category(), "Client work");
  ASSERT_TRUE(snapshot.billing);
  EXPECT_EQ(snapshot.billing->usdExchangeRate, "0.92");
  EXPECT_EQ(snapshot.billingTerms->client("Acme")->agentMode, "hybrid");
  EXPECT_EQ(snapshot.models.size(), document["models"].arrayValue()->size());

  // Without human time the document lacks two required keys.
  EXPECT_THROW(Ledger::decodeSnapshot(Ledger::runCommand({"snapshot", "--start=2025-03-01", "--end=2025-04-01"},
                                                         std::nullopt, std::nullopt)),
               DecodingError);
}

}  // namespace
}  // namespace pendrel
