// A hand-edited ledger's extreme values: every stored integer reads back as itself, and sums past the 64-bit range fail.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "core/engine/base/checked.h"
#include "core/engine/base/error.h"
#include "tests/core/billing/report_ledger.h"

namespace pendrel {
namespace {

constexpr std::int64_t least = std::numeric_limits<std::int64_t>::min();
constexpr std::int64_t most = std::numeric_limits<std::int64_t>::max();

class ExtremeValuesTest : public test::ReportLedger {
 protected:
  const JSON week = JSON::object({{"start", "2025-06-02"}, {"end", "2025-06-09"}});
};

TEST_F(ExtremeValuesTest, TheLeastIntegerIsAnAmountNotAnAbsentOne) {
  add({{"kind", "expense"}, {"at", monday(30)}, {"project", "Lab"}, {"cents", least}, {"label", "Refund"}});
  const JSON entries = read("list_entries", week);
  EXPECT_EQ((*entries["entries"].arrayValue())[0]["cents"], JSON(least)) << entries.pythonText(2);
  const JSON rows = read("report_rows", week);
  ASSERT_EQ(rows["rows"].arrayValue()->size(), 1u) << rows.pythonText(2);
  EXPECT_EQ((*rows["rows"].arrayValue())[0]["amount"], JSON("-92233720368547758.08"));
  const JSON csv = call("export_entries", week);
  ASSERT_TRUE(csv.string());
  EXPECT_NE(csv.string()->find(",Refund,"), std::string::npos) << *csv.string();
  EXPECT_NE(csv.string()->find(",-92233720368547758.08,"), std::string::npos) << *csv.string();
}

TEST_F(ExtremeValuesTest, SumsPastTheRangeFailInsteadOfWrapping) {
  struct Case {
    std::string what;
    std::vector<Store::EntryFields> entries;
    std::vector<std::string> operations;
  };
  const std::vector<Case> cases{
      {"two expenses of the largest amount",
       {{{"kind", "expense"}, {"at", monday(0)}, {"project", "Site"}, {"cents", most}},
        {{"kind", "expense"}, {"at", monday(1)}, {"project", "Site"}, {"cents", most}}},
       {"usage_report", "get_snapshot"}},
      {"two usage calls of the most tokens",
       {{{"kind", "usage"}, {"at", monday(0)}, {"project", "Site"}, {"provider", "codex"}, {"input", most}},
        {{"kind", "usage"}, {"at", monday(1)}, {"project", "Site"}, {"provider", "codex"}, {"input", most}}},
       {"report_rows", "usage_report", "get_snapshot", "billing_summary", "export_entries"}},
      {"one call whose token kinds add up past the range",
       {{{"kind", "usage"}, {"at", monday(0)}, {"provider", "codex"}, {"input", most}, {"output", 1}}},
       {"report_rows", "usage_report", "review_unassigned", "unassigned_by_repository"}},
      {"two agent runs of six quintillion milliseconds each",
       {{{"kind", "runtime"}, {"at", monday(0)}, {"provider", "codex"}, {"millis", 6'000'000'000'000'000'000}},
        {{"kind", "runtime"}, {"at", monday(1)}, {"provider", "codex"}, {"millis", 6'000'000'000'000'000'000}}},
       {"usage_report", "review_unassigned"}},
      {"a run that ends past the last instant",
       {{{"kind", "runtime"}, {"at", monday(0)}, {"project", "Site"}, {"provider", "codex"}, {"millis", most}}},
       {"report_rows", "usage_report", "get_snapshot", "billing_summary"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    db.execute("DELETE FROM entries");
    for (const Store::EntryFields& entry : c.entries) add(entry);
    for (const std::string& operation : c.operations) {
      SCOPED_TRACE(operation);
      try {
        const JSON answer = read(operation, week);
        ADD_FAILURE() << "a total was printed: " << answer.pythonText(2);
      } catch (const EngineError& error) {
        EXPECT_EQ(error.kind(), EngineError::Kind::invalid);
        EXPECT_EQ(error.message(), Checked::tooLarge);
      }
    }
  }
}

TEST(Checked, AddsInsideTheRangeAndThrowsPastIt) {
  EXPECT_EQ(Checked::add(most - 1, 1), most);
  EXPECT_EQ(Checked::add(least + 1, -1), least);
  EXPECT_EQ(Checked::add(most, least), -1);
  EXPECT_THROW(Checked::add(most, 1), EngineError);
  EXPECT_THROW(Checked::add(least, -1), EngineError);
}

}  // namespace
}  // namespace pendrel
