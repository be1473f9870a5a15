// Day billing spans: gap grouping, threads billed in parallel, amounts by agent mode, and lane packing.
#include "core/billing/day_spans.h"

#include <gtest/gtest.h>

#include "tests/core/billing/billing_ledger.h"

namespace pendrel::Billing {
namespace {

constexpr std::int64_t minute = 60000;
// 2025-06-02T09:00:00Z, minute 0 of every case.
constexpr std::int64_t nine = 1748854800000;

Entry work(const std::string& project, std::int64_t from, std::int64_t to) {
  Entry e;
  e.id = project + std::to_string(from);
  e.kind = "human";
  e.at = nine + from * minute;
  e.millis = (to - from) * minute;
  e.project = project;
  e.client = project == "Other" ? "Globex" : "Acme";
  e.projectKind = "billable";
  return e;
}

Entry agent(const std::string& project, const std::string& session, std::int64_t from, std::int64_t to) {
  Entry e = work(project, from, to);
  e.id += session;
  e.kind = "runtime";
  e.provider = "codex";
  e.session = session;
  return e;
}

Entry shifted(Entry e, std::int64_t millis) {
  e.millis = *e.millis + millis;
  return e;
}

Entry with(Entry e, std::optional<std::string> projectKind) {
  e.projectKind = std::move(projectKind);
  return e;
}

// One line per block: list, project, start and end in minutes after nine,
// billed milliseconds, threads and mode when present, amount, lane.
std::string blocks(const JSON& document) {
  std::string text;
  for (const char* list : {"you", "ai"}) {
    for (const JSON& block : *document[list].arrayValue()) {
      text += std::string(list) + " " + *block["project"].string() + " " +
              std::to_string((*block["started_at"].intValue() - nine) / minute) + "-" +
              std::to_string((*block["ended_at"].intValue() - nine) / minute) + " " +
              std::to_string(*block["billed_millis"].intValue());
      if (const JSON& threads = block["threads"]; !threads.isNull()) text += " x" + std::to_string(*threads.intValue());
      if (const JSON& mode = block["agent_mode"]; !mode.isNull()) text += " " + *mode.string();
      text += " " + block["amount"].stringValue().value_or("null") + " L" + std::to_string(*block["lane"].intValue()) +
              "\n";
    }
  }
  return text;
}

class DaySpansTest : public test::BillingLedger {
 protected:
  void SetUp() override {
    ledger("EUR");
    for (const char* name : {"Site", "Lab", "Usage", "Off", "b", "a"}) project(name, "Acme");
    project("Other", "Globex");
    terms({{"client", "Acme"}, {"human_rate", "60"}, {"agent_mode", "time"}, {"agent_rate", "30"}});
    terms({{"project", "Usage"}, {"agent_mode", "usage"}});
    terms({{"project", "Off"}, {"agent_mode", "none"}});
  }
};

TEST_F(DaySpansTest, BlocksOfTheDay) {
  struct Case {
    std::string name;
    std::vector<Entry> entries;
    std::string blocks;
  };
  const Case cases[] = {
      {"a short pause joins", {work("Site", 0, 30), work("Site", 35, 60)}, "you Site 0-60 3300000 55.00 L0\n"},
      {"a gap of exactly ten minutes joins", {work("Site", 0, 30), work("Site", 40, 60)},
       "you Site 0-60 3000000 50.00 L0\n"},
      {"a millisecond more splits", {shifted(work("Site", 0, 30), -1), work("Site", 40, 60)},
       "you Site 0-29 1799999 30.00 L0\nyou Site 40-60 1200000 20.00 L1\n"},
      {"agent spans twenty minutes apart join", {agent("Site", "s", 0, 10), agent("Site", "s", 30, 40)},
       "ai Site 0-40 1200000 x1 time 10.00 L0\n"},
      {"and a millisecond more splits", {shifted(agent("Site", "s", 0, 10), -1), agent("Site", "s", 30, 40)},
       "ai Site 0-9 599999 x1 time 5.00 L0\nai Site 30-40 600000 x1 time 5.00 L0\n"},
      {"two threads at once bill twice", {agent("Site", "s1", 60, 120), agent("Site", "s2", 60, 120)},
       "ai Site 60-120 7200000 x2 time 60.00 L0\n"},
      {"usage mode has no amount, none has no block, a project without rates none either",
       {agent("Usage", "s", 0, 60), agent("Off", "s", 0, 60), work("Other", 0, 60), agent("Other", "s", 0, 60)},
       "you Other 0-60 3600000 null L0\nai Usage 0-60 3600000 x1 usage null L0\n"},
      {"only billable projects with time count",
       {with(work("Site", 0, 60), "internal"), with(work("Site", 0, 60), "personal"), with(work("Site", 0, 60), {}),
        agent("Site", "s", 0, 0), [] {
          Entry e = agent("Site", "s", 0, 60);
          e.provider.reset();
          return e;
        }()},
       ""},
      {"lanes are reused twenty minutes after they end",
       {work("Site", 0, 60), work("Lab", 70, 90), work("Other", 80, 100), work("b", 85, 95)},
       "you Site 0-60 3600000 60.00 L0\nyou Lab 70-90 1200000 20.00 L1\nyou Other 80-100 1200000 null L0\n"
       "you b 85-95 600000 10.00 L2\n"},
      {"equal starts take lanes in project order", {work("b", 0, 30), work("a", 0, 30), work("Site", 0, 30)},
       "you b 0-30 1800000 30.00 L2\nyou a 0-30 1800000 30.00 L1\nyou Site 0-30 1800000 30.00 L0\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(blocks(daySpans(db, c.entries)), c.blocks) << c.name;
}

TEST_F(DaySpansTest, YouBlocksCarryNoThreadsOrModeAndAIBlocksAlwaysDo) {
  const JSON document = daySpans(db, {work("Site", 0, 30), agent("Site", "s", 0, 30)});
  EXPECT_EQ(document.pythonText(std::nullopt),
            R"({"you": [{"project": "Site", "client": "Acme", "started_at": 1748854800000, )"
            R"("ended_at": 1748856600000, "billed_millis": 1800000, "amount": "30.00", "lane": 0}], )"
            R"("ai": [{"project": "Site", "client": "Acme", "started_at": 1748854800000, "ended_at": 1748856600000, )"
            R"("billed_millis": 1800000, "threads": 1, "agent_mode": "time", "amount": "15.00", "lane": 0}]})");
}

}  // namespace
}  // namespace pendrel::Billing
