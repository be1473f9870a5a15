// Decoding the snapshot document: every record read strictly, one fault rejecting the whole document.
#include "app/model/core/snapshot.h"

#include <gtest/gtest.h>

#include "app/model/core/agent_chat_metadata.h"
#include "app/model/core/ledger.h"
#include "tests/app/model/core/snapshot_document.h"

namespace pendrel {
namespace {

Snapshot decoded(const std::string& text) { return Decoding::decode<Snapshot>(text, Decoding::Keys::snakeCase); }

TEST(SnapshotDecoding, ReadsEveryRecordOfTheFullDocument) {
  const Snapshot snapshot = decoded(test::fullSnapshotText());
  EXPECT_EQ(snapshot.start, "2025-03-01");
  EXPECT_EQ(snapshot.endExclusive, "2025-04-01");
  EXPECT_EQ(snapshot.timezone, "Europe/Berlin");
  EXPECT_EQ(snapshot.database, "/home/ann/.local/share/pendrel/ledger.sqlite3");

  const AgentUsage& codex = snapshot.totals.agents.at("codex");
  EXPECT_EQ(codex.tokens.cacheWrite, 3);
  EXPECT_EQ(codex.runtimeHours, "1.2500");
  EXPECT_EQ(codex.runtimeKind, "turns");
  EXPECT_EQ(codex.models.at("gpt-5").output, 7);
  EXPECT_EQ(codex.modelApiEquivalentUsd.at("gpt-5"), "0.42");
  EXPECT_EQ(snapshot.totals.agents.at("claude").runtimeKind, std::nullopt);
  EXPECT_EQ(snapshot.totals.estimatedTokenValue, "-0.05");
  EXPECT_EQ(snapshot.totals.tokensWithoutApiPrice, 1050);

  // Map keys are data: days and project names keep their spelling.
  EXPECT_EQ(snapshot.dailyHumanMillis.at("2025-03-05"), 3600000.0);
  EXPECT_EQ(snapshot.dailyHumanMillis.at("2025-03-06"), 1800000.5);
  EXPECT_EQ(snapshot.projectTotals.count("my_project"), 1u);
  EXPECT_EQ(snapshot.unassignedFocusMillis, 900000.0);

  ASSERT_EQ(snapshot.activity.size(), 2u);
  const Activity& first = snapshot.activity[0];
  EXPECT_EQ(first.id(), (Activity::ID{"codex", "/home/ann/src/app", "feature/login", "Website", "ABC-1"}));
  ASSERT_TRUE(first.sessions && first.sessions->size() == 1);
  EXPECT_EQ(first.sessions->front().id, "s-1");
  EXPECT_EQ(first.sessions->front().lastAt, 1741180000000.0);
  EXPECT_EQ(first.sessions->front().title, std::nullopt);
  EXPECT_EQ(first.endedAt, 1741180600000.0);
  EXPECT_EQ(first.entryCount, 4);
  ASSERT_TRUE(first.pullRequest);
  EXPECT_EQ(first.pullRequest->url, "https://github.com/acme/app/pull/42");
  EXPECT_EQ(first.headCommit, "0123abcd");
  const Activity& second = snapshot.activity[1];
  EXPECT_EQ(second.id(), (Activity::ID{"claude", std::nullopt, std::nullopt, std::nullopt, std::nullopt}));
  EXPECT_EQ(second.pullRequest.has_value(), false);

  EXPECT_EQ(snapshot.clients, (std::vector<std::string>{"Acme", "Me"}));
  EXPECT_EQ(snapshot.selfClient, "Me");
  ASSERT_EQ(snapshot.projects.size(), 2u);
  EXPECT_EQ(snapshot.projects[0].githubRoutedPrs, (std::vector<std::int64_t>{3, 42}));
  EXPECT_EQ(snapshot.projects[0].folderSources->front().repo, "acme/app");
  EXPECT_EQ(snapshot.projects[0].githubPullRequests->front().state, "MERGED");
  EXPECT_EQ(snapshot.projects[1].githubPullRequests, std::nullopt);

  EXPECT_EQ(snapshot.models[0].prices->input, 125);
  EXPECT_EQ(snapshot.models[0].openrouterModel, "openai/gpt-5");
  EXPECT_EQ(snapshot.models[1].prices.has_value(), false);
  EXPECT_EQ(snapshot.subscriptions.plans[1].provider, std::nullopt);
  EXPECT_EQ(snapshot.subscriptions.monthlyTotal, "220.00");

  const BillingSummary& billing = *snapshot.billing;
  EXPECT_TRUE(billing.needsExchangeRate);
  EXPECT_TRUE(billing.missingHumanRate);
  const auto& lines = billing.clients[0].projects[0].lines;
  EXPECT_EQ(lines[0].rate, std::nullopt);
  EXPECT_EQ(lines[0].amount, std::nullopt);
  EXPECT_EQ(lines[2].hours, std::nullopt);
  EXPECT_EQ(lines[2].tokensWithoutApiPrice, 1050);
  EXPECT_EQ(billing.clients[1].id(), "");
  EXPECT_EQ(snapshot.billingTerms->client("Acme")->agentRate, "80.00");

  EXPECT_EQ(snapshot.togglAccount->workspaceName(), "Side");
  EXPECT_EQ(snapshot.appearance->at(0).icon, "/icons/acme.png");
  EXPECT_EQ(snapshot.apiPricesFetchedAt, 1740000000.75);
  EXPECT_EQ(snapshot.openrouterAccount->fetchedAt, 1741000000.5);
  EXPECT_EQ(snapshot.openrouterAccount->models[0].id(), "anthropic/claude");

  const ProviderUsage::Account& fal = snapshot.providerUsage->at(0);
  EXPECT_EQ(fal.provider, AIProvider::fal);
  EXPECT_EQ(fal.from, "2025-03-01");
  EXPECT_EQ(fal.fetchedAt, 1741000000.25);
  // Amounts keep the digits they were written with.
  EXPECT_EQ(fal.totals.spend.at("USD").plain(), "0.1");
  EXPECT_EQ(fal.balance->at("USD").plain(), "7.125");
  EXPECT_EQ(fal.models[0].metrics.quantities.at("images").plain(), "3");
  EXPECT_TRUE(fal.models[0].metrics.hasUnpricedUsage);
  EXPECT_EQ(fal.keys[0].project, "Website");
  EXPECT_EQ(fal.keys[0].client, "Acme");
  EXPECT_EQ(fal.models[0].project, std::nullopt);
}

// Optional parts may be missing or null; some keys accept other spellings of a number.
TEST(SnapshotDecoding, AcceptsAbsentOptionalsAndEquivalentForms) {
  struct Case {
    std::string path;
    std::optional<JSON> value;
    std::function<bool(const Snapshot&)> holds;
  };
  const std::vector<Case> cases{
      {"billing", std::nullopt, [](const Snapshot& s) { return !s.billing; }},
      {"billing", JSON(), [](const Snapshot& s) { return !s.billing; }},
      {"billing_terms", JSON(), [](const Snapshot& s) { return !s.billingTerms; }},
      {"toggl_account", std::nullopt, [](const Snapshot& s) { return !s.togglAccount; }},
      {"toggl_account", JSON(), [](const Snapshot& s) { return !s.togglAccount; }},
      {"appearance", std::nullopt, [](const Snapshot& s) { return !s.appearance; }},
      {"api_prices_fetched_at", JSON(), [](const Snapshot& s) { return !s.apiPricesFetchedAt; }},
      {"openrouter_account", JSON(), [](const Snapshot& s) { return !s.openrouterAccount; }},
      {"provider_usage", std::nullopt, [](const Snapshot& s) { return !s.providerUsage; }},
      {"self_client", JSON(), [](const Snapshot& s) { return !s.selfClient; }},
      {"openrouter_account.start", std::nullopt,
       [](const Snapshot& s) { return !s.openrouterAccount->start && s.openrouterAccount->endExclusive; }},
      {"openrouter_account.end_exclusive", JSON(),
       [](const Snapshot& s) { return s.openrouterAccount->start && !s.openrouterAccount->endExclusive; }},
      {"models.0.prices", std::nullopt, [](const Snapshot& s) { return !s.models[0].prices; }},
      {"totals.api_equivalent_usd", std::nullopt, [](const Snapshot& s) { return !s.totals.apiEquivalentUsd; }},
      {"activity.0.sessions", JSON(), [](const Snapshot& s) { return !s.activity[0].sessions; }},
      {"provider_usage.0.balance", std::nullopt, [](const Snapshot& s) { return !s.providerUsage->at(0).balance; }},
      // A whole number written with a zero fraction reads as that number.
      {"activity.0.entry_count", JSON(5.0), [](const Snapshot& s) { return s.activity[0].entryCount == 5; }},
      // Float fields take whole numbers.
      {"openrouter_account.fetched_at", JSON(1741000000),
       [](const Snapshot& s) { return s.openrouterAccount->fetchedAt == 1741000000.0; }},
      // A key already in camel case is the field's own name.
      {"totals.tokensWithoutPrice", JSON(9), [](const Snapshot& s) { return s.totals.tokensWithoutPrice == 30; }},
      {"unknown_extra", JSON::object({{"x", 1}}), [](const Snapshot& s) { return s.start == "2025-03-01"; }},
  };
  for (const Case& c : cases) {
    try {
      EXPECT_TRUE(c.holds(decoded(test::edited(c.path, c.value)))) << c.path;
    } catch (const DecodingError& error) {
      ADD_FAILURE() << c.path << ": " << error.what();
    }
  }
}

TEST(SnapshotDecoding, CamelCaseKeysStandForTheirFields) {
  JSON document = JSON::parse(test::edited("end_exclusive", std::nullopt));
  document.set("endExclusive", "2025-05-01");
  EXPECT_EQ(decoded(document.pythonText()).endExclusive, "2025-05-01");
}

// Each fault, wherever it sits, rejects the document with a message naming its place.
TEST(SnapshotDecoding, OneFaultRejectsTheWholeDocument) {
  struct Case {
    std::string path;
    std::optional<JSON> value;
    std::string message;
  };
  const std::vector<Case> cases{
      {"daily_human_millis", std::nullopt, "dailyHumanMillis is missing"},
      {"unassigned_focus_millis", std::nullopt, "unassignedFocusMillis is missing"},
      {"clients", JSON(), "clients is null"},
      {"start", JSON(20250301), "start must be a text"},
      {"activity.1.entry_count", JSON(1.5), "activity[1].entryCount must be a whole number"},
      {"activity.1.entry_count", JSON(true), "activity[1].entryCount must be a whole number"},
      {"activity.1.entry_count", JSON("1"), "activity[1].entryCount must be a whole number"},
      {"activity.1.last_at", JSON("1741100000000"), "activity[1].lastAt must be a number"},
      {"activity.1.summary.tokens_without_api_price", std::nullopt,
       "activity[1].summary.tokensWithoutApiPrice is missing"},
      {"activity.0.sessions.0.last_at", std::nullopt, "activity[0].sessions[0].lastAt is missing"},
      {"activity.0.pull_request.url", JSON(""), "activity[0].pullRequest.url must be an absolute URL with a host"},
      {"activity.0.pull_request.url", JSON("/acme/app/pull/42"),
       "activity[0].pullRequest.url must be an absolute URL with a host"},
      {"activity.0.pull_request.url", JSON("https://exa mple.com/x"),
       "activity[0].pullRequest.url must be an absolute URL with a host"},
      {"activity.0.pull_request.url", JSON("mailto:ann@example.com"),
       "activity[0].pullRequest.url must be an absolute URL with a host"},
      {"projects.0.github_pull_requests.0.url", JSON("file:///tmp/x"),
       "projects[0].githubPullRequests[0].url must be an absolute URL with a host"},
      {"projects.0.github_routed_prs.1", JSON(4.2), "projects[0].githubRoutedPrs[1] must be a whole number"},
      {"project_totals.my_project.agents", JSON::array(), "projectTotals['my_project'].agents must be an object"},
      {"totals.agents.codex.models.gpt-5.cached", JSON(), "totals.agents['codex'].models['gpt-5'].cached is null"},
      {"models.0.prices.cache_write", std::nullopt, "models[0].prices.cacheWrite is missing"},
      {"billing.needs_exchange_rate", JSON("true"), "billing.needsExchangeRate must be true or false"},
      {"billing.clients.0.projects.0.lines.2.tokens_without_api_price", JSON(10.5),
       "billing.clients[0].projects[0].lines[2].tokensWithoutApiPrice must be a whole number"},
      {"billing_terms.projects", std::nullopt, "billingTerms.projects is missing"},
      {"toggl_account.workspaces.0.id", JSON("1"), "togglAccount.workspaces[0].id must be a whole number"},
      {"openrouter_account.fetched_at", std::nullopt, "openrouterAccount.fetchedAt is missing"},
      {"provider_usage.0.provider", JSON("OpenRouter"),
       "providerUsage[0].provider must be openrouter, fal, higgsfield, replicate or ollama"},
      {"provider_usage.0.totals.spend.USD", JSON("0.1"), "providerUsage[0].totals.spend['USD'] must be a number"},
      {"subscriptions.plans.0.monthly", JSON(200), "subscriptions.plans[0].monthly must be a text"},
      {"activity.0.summary", JSON(1.5), "activity[0].summary must be an object"},
  };
  for (const Case& c : cases) {
    try {
      decoded(test::edited(c.path, c.value));
      ADD_FAILURE() << c.path << " decoded";
    } catch (const DecodingError& error) {
      EXPECT_EQ(std::string(error.what()), c.message) << c.path;
    }
  }
}

TEST(SnapshotDecoding, DocumentsThatAreNoObjectOrNoJSON) {
  const std::vector<std::pair<std::string, std::string>> cases{
      {"[]", "the document must be an object"},
      {"null", "the document must be an object"},
      {"{\"start\": ", "Invalid JSON: Expecting value at offset 10"},
      {"", "Invalid JSON: Expecting value at offset 0"},
  };
  for (const auto& [text, message] : cases) {
    try {
      decoded(text);
      ADD_FAILURE() << text << " decoded";
    } catch (const DecodingError& error) {
      EXPECT_EQ(std::string(error.what()), message) << text;
    }
  }
}

class Enrichment : public ::testing::Test {
 protected:
  void TearDown() override { AgentChatMetadata::install(nullptr); }
};

// The enricher sees the decoded activities and its changes stay; a document
// that does not decode reaches no enricher.
TEST_F(Enrichment, FollowsASuccessfulDecodeOnly) {
  int calls = 0;
  AgentChatMetadata::install([&](std::vector<Activity>& activities) {
    ++calls;
    ASSERT_EQ(activities.size(), 2u);
    activities[0].sessions->setDetails(0, "Fix login", std::nullopt, std::nullopt);
  });
  const Snapshot snapshot = Ledger::decodeSnapshot(test::fullSnapshotText());
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(snapshot.activity[0].displayTitle(), "Fix login");
  EXPECT_THROW(Ledger::decodeSnapshot(test::edited("totals.tokens_without_api_price", std::nullopt)), DecodingError);
  EXPECT_EQ(calls, 1);
}

TEST_F(Enrichment, WithoutAnEnricherTheChatsStayAsWritten) {
  const Snapshot snapshot = Ledger::decodeSnapshot(test::fullSnapshotText());
  EXPECT_EQ(snapshot.activity[0].sessions->front().title, std::nullopt);
  EXPECT_EQ(snapshot.activity[0].displayTitle(), "app");
}

}  // namespace
}  // namespace pendrel
