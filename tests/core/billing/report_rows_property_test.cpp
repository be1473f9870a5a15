// Report rows over generated ledgers: every invoice line's amount is carried by its rows to the cent, and the caps by adjustments.
#include <gtest/gtest.h>

#include <map>
#include <random>
#include <tuple>

#include "core/billing/report_rows.h"
#include "tests/core/billing/billing_ledger.h"

namespace pendrel::ReportRows {
namespace {

using test::item;

constexpr std::int64_t minute = 60000;

std::int64_t cents(const JSON& money) {
  return (*PyDecimal::fromText(*money.string()) * PyDecimal(100)).roundedHalfUp();
}

// A Berlin ledger of three clients in every agent mode, caps on two of
// them, and random work around the turn of May and June: human time and
// agent runs crossing midnight and the month end, overlapping tasks and
// threads, usage priced, priced at zero and unpriced, expenses, work
// without a project or in an internal one.
class GeneratedLedger : public test::BillingLedger, public ::testing::WithParamInterface<unsigned> {
 protected:
  void generate(unsigned seed) {
    std::mt19937 random(seed);
    const auto pick = [&](int count) { return static_cast<int>(random() % static_cast<unsigned>(count)); };
    ledger("EUR", "Europe/Berlin");
    rate("0.92");
    project("A1", "Alpha");
    project("A2", "Alpha");
    project("B1", "Beta");
    project("C1", "Gamma");
    project("Inside", "Alpha", "internal");
    terms({{"client", "Alpha"}, {"human_rate", "85"}, {"agent_mode", "time"}, {"agent_rate", "33"}, {"cap", "40"}});
    terms({{"client", "Beta"}, {"human_rate", "70.5"}, {"agent_mode", "usage"}, {"markup", "1.15"}});
    terms({{"client", "Gamma"}, {"agent_mode", "hybrid"}, {"agent_rate", "19.99"}, {"markup", "1.3"}, {"cap", "25"}});
    terms({{"project", "A2"}, {"human_rate", "101"}});
    const std::optional<std::string> projects[] = {"A1", "A2", "B1", "C1", "Inside", std::nullopt};
    const std::int64_t first = at("2025-05-27T00:00");
    const auto someTime = [&] { return first + pick(10 * 24 * 60) * minute; };
    const auto projected = [&](Store::EntryFields fields) {
      if (const auto& chosen = projects[pick(6)]) fields["project"] = *chosen;
      add(std::move(fields));
    };
    for (int n = 0; n < 160; ++n) {
      switch (pick(5)) {
        case 0:
        case 1: {
          Store::EntryFields fields{{"kind", "human"}, {"at", someTime()}, {"millis", pick(6) == 0 ? 0 : pick(300) * minute}};
          if (pick(2) == 0) fields["task"] = "T-" + std::to_string(pick(3));
          projected(std::move(fields));
          break;
        }
        case 2:
          projected({{"kind", "runtime"}, {"at", someTime()}, {"provider", pick(2) == 0 ? "codex" : "claude"},
                     {"session", "s" + std::to_string(pick(4))}, {"millis", pick(8) == 0 ? 0 : pick(400) * minute}});
          break;
        case 3: {
          Store::EntryFields fields{{"kind", "usage"}, {"at", someTime()}, {"provider", "codex"},
                                    {"session", "s" + std::to_string(pick(4))}, {"model", "unknown"},
                                    {"input", pick(100000)}, {"output", pick(5000)}};
          const int priced = pick(4);
          if (priced == 1) fields["recorded_usd"] = "0";
          if (priced >= 2) fields["recorded_usd"] = "0." + std::to_string(1000 + pick(900000));
          projected(std::move(fields));
          break;
        }
        default:
          projected({{"kind", "expense"}, {"at", someTime()}, {"cents", pick(5000)}, {"label", "cost"}});
      }
    }
    // Three equal weights that share an amount not divisible by three.
    for (const char* day : {"2025-05-28T08:00", "2025-05-29T08:00", "2025-05-30T08:00"}) {
      add({{"kind", "human"}, {"at", at(day)}, {"millis", 20 * minute}, {"project", "B1"}, {"task", "trio"}});
    }
  }
};

TEST_P(GeneratedLedger, RowsAddUpToEveryInvoiceLineAndCapsBecomeAdjustments) {
    generate(GetParam());
    const JSON document = read("report_rows", JSON::object({{"start", "2025-05-25"}, {"end", "2025-06-10"}}));
    const JSON& billing = document["billing"];

    // (client, project, item) → the cents its rows carry.
    std::map<std::tuple<std::string, std::string, std::string>, std::int64_t> carried;
    std::int64_t rowTotal = 0;
    for (const JSON& row : *document["rows"].arrayValue()) {
      const std::string who = *row["who"].string();
      if (who == "expense") continue;
      const auto key = [&](const char* item) {
        return std::tuple{row["client"].stringValue().value_or(""), row["project"].stringValue().value_or(""),
                          std::string(item)};
      };
      if (!row["time_amount"].isNull()) carried[key(who == "you" ? "you" : "agent_time")] += cents(row["time_amount"]);
      if (!row["usage_amount"].isNull()) carried[key("agent_usage")] += cents(row["usage_amount"]);
      if (!row["amount"].isNull()) rowTotal += cents(row["amount"]);
    }
    std::size_t billed = 0;
    std::int64_t adjustmentTotal = 0;
    for (const JSON& client : *billing["clients"].arrayValue()) {
      for (const JSON& project : *client["projects"].arrayValue()) {
        for (const JSON& line : *project["lines"].arrayValue()) {
          if (line["amount"].isNull()) continue;
          ++billed;
          const auto key = std::tuple{*client["client"].string(), *project["project"].string(), *line["item"].string()};
          EXPECT_EQ(carried[key], cents(line["amount"]))
              << std::get<0>(key) << " " << std::get<1>(key) << " " << std::get<2>(key);
          carried.erase(key);
        }
      }
    }
    // Nothing is carried that the bill does not charge.
    for (const auto& [key, amount] : carried) EXPECT_EQ(amount, 0) << std::get<1>(key) << " " << std::get<2>(key);
    std::size_t capped = 0;
    for (const JSON& client : *billing["clients"].arrayValue()) {
      if (client["cap_reduction"].isNull()) continue;
      const JSON& adjustment = item(document["adjustments"], capped++);
      EXPECT_EQ(adjustment["client"], client["client"]);
      EXPECT_EQ(adjustment["monthly_cap"], client["monthly_cap"]);
      EXPECT_EQ(cents(adjustment["amount"]), -cents(client["cap_reduction"]));
      adjustmentTotal += cents(adjustment["amount"]);
    }
    EXPECT_EQ(document["adjustments"].arrayValue()->size(), capped);
    EXPECT_GT(billed, 6u);
    EXPECT_GT(capped, 0u);
    EXPECT_EQ(rowTotal + adjustmentTotal, cents(billing["total"]));
}

INSTANTIATE_TEST_SUITE_P(Seeds, GeneratedLedger, ::testing::Values(1u, 7u, 42u, 2025u, 31337u, 99991u));

}  // namespace
}  // namespace pendrel::ReportRows
