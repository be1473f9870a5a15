// Enriching a busy year's snapshot (1,000 Codex and 1,000 Claude chats) from a Codex home of 20,000 threads with a
// 50,000-line session index, and 2,000 Claude desktop session files.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "app/model/core/agent_chat_enricher.h"
#include "app/model/core/claude_chat_details.h"
#include "app/model/core/codex_chat_details.h"
#include "app/model/core/ledger.h"
#include "bench/busy_snapshot.h"
#include "core/engine/base/json.h"
#include "core/engine/ledger/database.h"
#include "tests/support/temp_folder.h"

namespace pendrel {
namespace {

constexpr int threads = 20000;
constexpr int indexLines = 50000;
constexpr int claudeFiles = 2000;

// The busy year names its chats "session-<group>": odd groups are Codex's, even ones Claude's.
std::string chatID(int group) { return "session-" + std::to_string(group); }

// Codex threads: the snapshot's 1,000 among 19,000 others.
std::string threadID(int thread) { return thread < 1000 ? chatID(2 * thread + 1) : "thread-" + std::to_string(thread); }

void writeCodexHome(const test::TempFolder& folder) {
  JSON titles = JSON::object();
  JSON assignments = JSON::object();
  JSON projects = JSON::object();
  for (int p = 0; p < 50; ++p) projects.set("p" + std::to_string(p), JSON::object({{"name", "Local " + std::to_string(p)}}));
  for (int t = 0; t < threads; t += 4) {
    titles.set(threadID(t), "Pinned title " + std::to_string(t));
    assignments.set(threadID(t + 1), JSON::object({{"projectId", "p" + std::to_string(t % 50)}}));
  }
  folder.write("codex/.codex-global-state.json",
               JSON::object({{"thread-titles", JSON::object({{"titles", std::move(titles)}})},
                             {"thread-project-assignments", std::move(assignments)},
                             {"local-projects", std::move(projects)}})
                   .compactText());

  std::string index;
  for (int line = 0; line < indexLines; ++line) {
    index += JSON::object({{"id", threadID(line % threads)},
                           {"thread_name", "Renamed\n  thread " + std::to_string(line)},
                           {"updated_at", "2024-12-01T10:00:00Z"}})
                 .compactText() +
             "\n";
  }
  folder.write("codex/session_index.jsonl", index);

  Database db(folder / "codex/state_5.sqlite");
  db.script(
      "CREATE TABLE threads (id TEXT PRIMARY KEY, name TEXT, title TEXT, project_id TEXT, thread_section_id TEXT,"
      " cwd TEXT, created_at INTEGER);"
      "CREATE TABLE projects (id TEXT PRIMARY KEY, name TEXT);"
      "CREATE TABLE thread_sections (id TEXT PRIMARY KEY, name TEXT);");
  db.transaction(true, [&] {
    for (int p = 0; p < 40; ++p) db.execute("INSERT INTO projects VALUES (?, ?)", {"P" + std::to_string(p), "Project " + std::to_string(p)});
    for (int s = 0; s < 10; ++s) db.execute("INSERT INTO thread_sections VALUES (?, ?)", {"S" + std::to_string(s), "Section " + std::to_string(s)});
    PreparedStatement insert(db, "INSERT INTO threads VALUES (?, ?, ?, ?, ?, ?, ?)");
    for (int t = 0; t < threads; ++t) {
      insert.bind(1, threadID(t));
      insert.bind(2, t % 3 ? SQLValue("Thread name " + std::to_string(t)) : SQLValue(""));
      insert.bind(3, "Thread title " + std::to_string(t));
      insert.bind(4, t % 5 ? SQLValue("P" + std::to_string(t % 40)) : SQLValue());
      insert.bind(5, t % 2 ? SQLValue("S" + std::to_string(t % 10)) : SQLValue());
      insert.bind(6, "/home/ann/src/repo-" + std::to_string(t % 60));
      insert.bind(7, 1704067200 + t);
      insert.run();
    }
  });
}

// 2,000 desktop sessions in 20 folders: each names one of the snapshot's
// Claude chats as its current session, every second one an earlier one too.
void writeClaudeFolder(const test::TempFolder& folder) {
  for (int f = 0; f < claudeFiles; ++f) {
    char uuid[37];
    std::snprintf(uuid, sizeof uuid, "0F5C2A9E-3B1D-4C6E-8A7F-%012d", f);
    folder.write("claude/" + std::to_string(f % 20) + "/local_" + std::to_string(f) + ".json",
                 JSON::object({{"sessionId", "local_" + std::string(uuid)},
                               {"cliSessionId", chatID(2 * (f % 1000))},
                               {"previousCliSessionIds", JSON::array({f % 2 ? chatID(2 * ((f + 7) % 1000)) : "old-session"})},
                               {"title", "Desktop session " + std::to_string(f)},
                               {"originCwd", "/home/ann/src/repo-" + std::to_string(f % 60)},
                               {"isArchived", f % 7 == 0},
                               {"lastActivityAt", 1733000000000.0 + f},
                               {"model", "claude-sonnet-4"},
                               {"permissionMode", "default"}})
                     .pythonText(2));
  }
}

struct Fixture {
  test::TempFolder folder;
  std::vector<Activity> activities;
  AgentChatMetadata::ChatSources sources;

  Fixture() {
    writeCodexHome(folder);
    writeClaudeFolder(folder);
    activities = Ledger::decodeSnapshot(bench::busyYear()).activity;
    sources = {{folder / "codex"}, folder / "claude"};
  }
};

Fixture& fixture() {
  static Fixture fixture;
  return fixture;
}

void BM_EnrichBusyYear(benchmark::State& state) {
  Fixture& f = fixture();
  for (auto _ : state) AgentChatMetadata::enrichFrom(f.activities, f.sources);
  std::size_t titled = 0;
  for (const Activity& activity : f.activities) titled += activity.sessions->front().title.has_value();
  state.counters["titled_chats"] = static_cast<double>(titled);
}
BENCHMARK(BM_EnrichBusyYear)->Unit(benchmark::kMillisecond);

// Each source alone, to see where the time goes.
void BM_CodexDetails(benchmark::State& state) {
  Fixture& f = fixture();
  const AgentChatMetadata::ChatIDs ids = AgentChatMetadata::chatIDs(f.activities, "codex");
  for (auto _ : state) benchmark::DoNotOptimize(AgentChatMetadata::codexDetails(ids, f.sources.codexHomes));
}
BENCHMARK(BM_CodexDetails)->Unit(benchmark::kMillisecond);

void BM_ClaudeDetails(benchmark::State& state) {
  Fixture& f = fixture();
  const AgentChatMetadata::ChatIDs ids = AgentChatMetadata::chatIDs(f.activities, "claude");
  for (auto _ : state) benchmark::DoNotOptimize(AgentChatMetadata::claudeDetails(ids, f.sources.claudeFolder));
}
BENCHMARK(BM_ClaudeDetails)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace pendrel
