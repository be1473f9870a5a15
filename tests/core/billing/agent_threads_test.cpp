// Agent threads: runs from spans and usage, tokens placed on runs, thread order and lanes per provider.
#include "core/billing/agent_threads.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pendrel {
namespace {

constexpr std::int64_t minute = 60000;
// 2025-06-02T09:00:00Z.
constexpr std::int64_t nine = 1748854800000;

Entry runtime(const std::string& session, std::int64_t at, std::optional<std::int64_t> millis,
              const std::string& provider = "codex") {
  Entry entry;
  entry.id = "r" + std::to_string(at) + session;
  entry.kind = "runtime";
  entry.at = at;
  entry.provider = provider;
  entry.session = session;
  entry.millis = millis;
  return entry;
}

Entry usage(const std::string& session, std::int64_t at, std::int64_t input, std::int64_t output = 0) {
  Entry entry;
  entry.id = "u" + std::to_string(at) + session;
  entry.kind = "usage";
  entry.at = at;
  entry.provider = "codex";
  entry.session = session;
  entry.input = input;
  entry.output = output;
  return entry;
}

// Per thread: "id lane: [start-end tokens]... runtime" with times in
// seconds after 09:00 (runs) and seconds (runtime).
std::string threads(std::vector<Entry> entries) {
  std::string text;
  const JSON list = Desktop::agentThreads(entries);
  for (const JSON& thread : *list.arrayValue()) {
    text += *thread["id"].stringValue() + " " + std::to_string(*thread["lane"].intValue()) + ":";
    for (const JSON& run : *thread["runs"].arrayValue()) {
      text += " [" + std::to_string((*run["started_at"].intValue() - nine) / 1000) + "-" +
              std::to_string((*run["ended_at"].intValue() - nine) / 1000) + " " +
              std::to_string(*run["tokens"].intValue()) + "]";
    }
    text += " " + std::to_string(*thread["runtime_millis"].intValue() / 1000) + "s tokens " +
            std::to_string(*thread["tokens"].intValue()) + "\n";
  }
  return text;
}

TEST(AgentThreads, ThreadObjectInKeyOrder) {
  Entry first = runtime("s1", nine, 10 * minute);
  first.folder = "/work/site";
  Entry later = usage("s1", nine + 5 * minute, 100, 20);
  later.project = "Site";
  later.client = "Acme";
  later.branch = "main";
  EXPECT_EQ(Desktop::agentThreads({first, later}).pythonText(std::nullopt),
            R"([{"id": "codex:s1", "provider": "codex", "session": "s1", "project": "Site", "client": "Acme", )"
            R"("folder": "/work/site", "branch": "main", "runs": [{"started_at": 1748854800000, )"
            R"("ended_at": 1748855400000, "tokens": 120}], "started_at": 1748854800000, "ended_at": 1748855400000, )"
            R"("tokens": 120, "runtime_millis": 600000, "lane": 0}])");
}

TEST(AgentThreads, SpansJoinIntoRunsWithinTwentyMinutes) {
  struct Case {
    const char* name;
    std::vector<Entry> entries;
    std::string threads;
  };
  const Case cases[] = {
      {"gap of 15 minutes joins",
       {runtime("a", nine, 10 * minute), runtime("a", nine + 25 * minute, 15 * minute)},
       "codex:a 0: [0-2400 0] 1500s tokens 0\n"},
      {"gap of exactly 20 minutes joins",
       {runtime("a", nine, 10 * minute), runtime("a", nine + 30 * minute, 10 * minute)},
       "codex:a 0: [0-2400 0] 1200s tokens 0\n"},
      {"gap of 21 minutes splits",
       {runtime("a", nine, 10 * minute), runtime("a", nine + 31 * minute, 9 * minute)},
       "codex:a 0: [0-600 0] [1860-2400 0] 1140s tokens 0\n"},
      {"overlapping spans count once",
       {runtime("a", nine, 10 * minute), runtime("a", nine + 5 * minute, 10 * minute)},
       "codex:a 0: [0-900 0] 900s tokens 0\n"},
      {"usage alone makes minute spans",
       {usage("a", nine + 3600000, 7), usage("a", nine + 3600000 + 30000, 5)},
       "codex:a 0: [3600-3690 12] 90s tokens 12\n"},
      {"a short span opens a minute's run but counts its own time",
       {runtime("a", nine, 20000)},
       "codex:a 0: [0-60 0] 20s tokens 0\n"},
      {"usage before every run goes to the first run",
       {usage("a", nine - 10 * minute, 9), runtime("a", nine, 5 * minute), runtime("a", nine + 40 * minute, minute),
        usage("a", nine + 50 * minute, 4), usage("a", nine + 39 * minute, 2)},
       "codex:a 0: [0-300 11] [2400-2460 4] 360s tokens 15\n"},
      {"runtime without time and no usage leaves nothing",
       {runtime("a", nine, std::nullopt), runtime("b", nine, 0)},
       ""},
  };
  for (const Case& c : cases) EXPECT_EQ(threads(c.entries), c.threads) << c.name;
}

TEST(AgentThreads, KeysNamesAndLaterProjects) {
  Entry bySession = usage("", nine, 1);
  bySession.folder = "/f";
  Entry byId = usage("", nine + minute, 1);
  byId.id = "lone";
  Entry unnamed = usage("x", nine, 1);
  unnamed.provider = "";
  Entry first = runtime("s", nine, minute);
  Entry second = runtime("s", nine + 2 * minute, minute);
  second.project = "";
  Entry third = runtime("s", nine + 4 * minute, minute);
  third.project = "Late";
  Entry fourth = runtime("s", nine + 6 * minute, minute);
  fourth.project = "Later";
  const JSON list = Desktop::agentThreads({bySession, byId, unnamed, first, second, third, fourth});
  std::string ids;
  for (const JSON& thread : *list.arrayValue())
    ids += *thread["id"].stringValue() + "=" + thread["project"].pythonText(std::nullopt) + " ";
  EXPECT_EQ(ids, R"(codex:/f=null codex:s="Late" codex:lone=null )");
}

TEST(AgentThreads, LanesPerProviderKeepTwentyMinutesClear) {
  const std::vector<Entry> entries = {
      runtime("one", nine, 10 * minute),
      runtime("two", nine + 20 * minute, 10 * minute),
      runtime("claude", nine, 30 * minute, "claude"),
      // Within 20 minutes of both lanes: a third lane.
      runtime("four", nine + 25 * minute, minute),
      // 20 minutes after both Codex threads ended: the first lane again.
      runtime("three", nine + 50 * minute, 10 * minute),
      // 19 minutes after "three" but clear of "two": the second lane.
      runtime("five", nine + 79 * minute, minute),
  };
  EXPECT_EQ(threads(entries),
            "claude:claude 0: [0-1800 0] 1800s tokens 0\n"
            "codex:one 0: [0-600 0] 600s tokens 0\n"
            "codex:two 1: [1200-1800 0] 600s tokens 0\n"
            "codex:four 2: [1500-1560 0] 60s tokens 0\n"
            "codex:three 0: [3000-3600 0] 600s tokens 0\n"
            "codex:five 1: [4740-4800 0] 60s tokens 0\n");
}

TEST(AgentThreads, EqualStartsOrderByIdInScalarOrder) {
  EXPECT_EQ(threads({runtime("é", nine, minute), runtime("z", nine, minute), runtime("Z", nine, minute)}),
            "codex:Z 0: [0-60 0] 60s tokens 0\n"
            "codex:z 1: [0-60 0] 60s tokens 0\n"
            "codex:é 2: [0-60 0] 60s tokens 0\n");
}

}  // namespace
}  // namespace pendrel
