// A project's share of the bill and the billing section's texts.
#include "app/navigation/billing_texts.h"

#include <gtest/gtest.h>

#include "tests/app/project_fixture.h"

namespace pendrel {
namespace {

using test::project;
using Line = BillingSummary::Line;
using ClientBill = BillingSummary::ClientBill;

ClientBill bill(std::optional<std::string> client, std::vector<std::string> projects) {
  ClientBill out{std::move(client), {}, "100", "20", "180"};
  for (std::string& name : projects) out.projects.push_back({std::move(name), "time", {Line{"you"}}, "10"});
  return out;
}

std::vector<std::string> outline(const std::vector<ClientBill>& bills) {
  std::vector<std::string> out;
  for (const ClientBill& b : bills) {
    std::string line = b.client.value_or("(none)") + ":";
    for (const auto& p : b.projects) line += " " + p.project;
    out.push_back(line);
  }
  return out;
}

TEST(BillingTexts, AProjectSharesOnlyItsClientsBillsAndItsOwnLines) {
  BillingSummary billing;
  billing.clients = {bill("Acme", {"Site", "App"}), bill(std::nullopt, {"Site", "Tools"}), bill("Other", {"Site"}),
                     bill("acme", {"Site"})};

  const auto share = BillingTexts::projectShare(billing, project("Site", "Acme"));
  EXPECT_EQ(outline(share), (std::vector<std::string>{"Acme: Site"}));
  // The cap reduction goes; the cap and the total stay.
  EXPECT_EQ(share[0].capReduction, std::nullopt);
  EXPECT_EQ(share[0].monthlyCap, "100");
  EXPECT_EQ(share[0].total, "180");

  // A billable project without a client takes its lines from the bill without a client.
  EXPECT_EQ(outline(BillingTexts::projectShare(billing, project("Site", std::nullopt))),
            (std::vector<std::string>{"(none): Site"}));
  // A bill with none of the project's lines is dropped.
  EXPECT_TRUE(BillingTexts::projectShare(billing, project("Api", "Acme")).empty());
}

TEST(BillingTexts, ClientHeadingsShowOnTheOverviewAndOnEveryOtherPageWithSeveralBills) {
  EXPECT_TRUE(BillingTexts::showsClientHeading(true, 1, false));
  EXPECT_TRUE(BillingTexts::showsClientHeading(true, 2, true));
  EXPECT_FALSE(BillingTexts::showsClientHeading(true, 1, true));
  EXPECT_FALSE(BillingTexts::showsClientHeading(false, 3, true));
  EXPECT_EQ(BillingTexts::clientHeading(bill(std::nullopt, {})), "No client");
  EXPECT_EQ(BillingTexts::clientHeading(bill("Acme", {})), "Acme");
}

TEST(BillingTexts, LineTexts) {
  struct Case {
    Line line;
    std::string title, detail, amount;
  };
  const Case cases[] = {
      {{"you", "1.5", "80", {}, {}, {}, "120"}, "Your time", "1 h 30 min \u00D7 \u20AC80.00/h", "\u20AC120.00"},
      {{"you", {}, {}, {}, {}, {}, {}}, "Your time", "\u2014 \u00D7 no rate set", "\u2014"},
      {{"agent_time", "2", {}, {}, {}, {}, "0"}, "AI agents, time", "2 h \u00D7 no rate set", "\u20AC0.00"},
      {{"agent_usage", {}, {}, {}, {}, {}, {}}, "AI agents, usage", "\u2014 API value \u00D7 1", "\u2014"},
      {{"agent_usage", {}, {}, "1.2", "1.5", 0, "1.80"}, "AI agents, usage", "$1.20 API value \u00D7 1.5",
       "\u20AC1.80"},
      {{"agent_usage", {}, {}, "1.2", {}, 3000, "1.80"}, "AI agents, usage",
       "$1.20 API value \u00D7 1 \u00B7 3K tokens unpriced", "\u20AC1.80"},
      // Any other item reads as usage but is described by hours and rate.
      {{"storage", "1", "10", {}, {}, {}, "10"}, "AI agents, usage", "1 h \u00D7 \u20AC10.00/h", "\u20AC10.00"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(BillingTexts::lineTitle(c.line), c.title) << c.line.item;
    EXPECT_EQ(BillingTexts::lineDetail(c.line, "EUR", "en_US"), c.detail) << c.line.item;
    EXPECT_EQ(BillingTexts::lineAmount(c.line, "EUR", "en_US"), c.amount) << c.line.item;
  }
}

TEST(BillingTexts, CapRow) {
  ClientBill capped = bill("Acme", {});
  EXPECT_EQ(BillingTexts::capTitle(capped, "EUR", "en_US"), "Monthly cap on agents (\u20AC100.00)");
  EXPECT_EQ(BillingTexts::capReduction(capped, "EUR", "en_US"), "\u2212\u20AC20.00");
  // A reduction without a cap: no parentheses.
  capped.monthlyCap.reset();
  EXPECT_EQ(BillingTexts::capTitle(capped, "EUR", "en_US"), "Monthly cap on agents");
  capped.capReduction.reset();
  EXPECT_EQ(BillingTexts::capReduction(capped, "EUR", "en_US"), std::nullopt);
}

}  // namespace
}  // namespace pendrel
