// Many threads running the grammar in-process at once: one shared ledger, and first opens of new and old ledgers.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "core/all/core.h"
#include "core/cli/runner.h"
#include "core/engine/base/json.h"
#include "core/engine/ledger/database.h"
#include "tests/core/engine/ledger_files.h"
#include "tests/support/temp_folder.h"

namespace pendrel {
namespace {

using Arguments = std::vector<std::string>;

// Runs commands from many threads and keeps every failure with its command.
class Crowd {
 public:
  explicit Crowd(std::string home) : environment_{{"HOME", std::move(home)}, {"PATH", "/usr/bin:/bin"}} {}

  // True when the command ran; a failure is kept for the final report.
  bool run(const Arguments& arguments, const std::optional<std::string>& input = std::nullopt,
           std::string* output = nullptr) {
    try {
      const auto bytes = CLI::run(arguments, input, environment_, Core::operations());
      if (!bytes) throw std::runtime_error("no such command");
      if (output) *output = *bytes;
      return true;
    } catch (const std::exception& error) {
      std::string line;
      for (const auto& word : arguments) line += word + " ";
      const std::lock_guard guard(lock_);
      failures_.push_back(line + "-> " + error.what());
      return false;
    }
  }

  // Starts `count` threads at once on body(index) and waits for them all.
  template <class Body>
  void together(int count, Body body) {
    std::atomic<int> waiting = count;
    std::vector<std::thread> threads;
    for (int index = 0; index < count; ++index) {
      threads.emplace_back([&, index] {
        waiting.fetch_sub(1);
        while (waiting.load() > 0) std::this_thread::yield();
        body(index);
      });
    }
    for (auto& thread : threads) thread.join();
  }

  std::vector<std::string> failures() const {
    const std::lock_guard guard(lock_);
    return failures_;
  }

 private:
  Values::Environment environment_;
  mutable std::mutex lock_;
  std::vector<std::string> failures_;
};

std::string blockID(int thread, int batch, int item) {
  char text[40];
  std::snprintf(text, sizeof text, "00000000-0000-4000-8000-%04d%04d%04d", thread, batch, item);
  return text;
}

// A batch of closed blocks, as the recorder sends them.
std::string blocks(int thread, int batch, std::vector<std::string>& ids) {
  JSON::Array list;
  for (int item = 0; item < 4; ++item) {
    ids.push_back(blockID(thread, batch, item));
    const std::int64_t start = 1736935200000 + (thread * 1000 + batch * 10 + item) * 60000;
    list.push_back(JSON::object({{"id", ids.back()},
                                 {"app_id", "org.gnome.Terminal"},
                                 {"app_name", "Terminal"},
                                 {"started_at", start},
                                 {"ended_at", start + 30000},
                                 {"closed", true}}));
  }
  return JSON(std::move(list)).pythonText(std::nullopt);
}

// Every successful write is in the ledger exactly once, and no command fails,
// while reads and snapshot builds run beside the writes.
TEST(ThreadsTest, MixedCommandsShareOneLedger) {
  test::TempFolder folder;
  const std::string ledger = folder / "ledger.sqlite3";
  Crowd crowd(folder.path());
  ASSERT_TRUE(crowd.run({"--db", ledger, "init", "--timezone", "Europe/Berlin"}));

  constexpr int threads = 8;
  constexpr int rounds = 6;
  std::mutex lock;
  std::vector<std::string> projects;
  std::vector<std::string> recorded;
  crowd.together(threads, [&](int thread) {
    for (int round = 0; round < rounds; ++round) {
      switch ((thread + round) % 4) {
        case 0: {
          const std::string name = "Project " + std::to_string(thread) + "-" + std::to_string(round);
          if (crowd.run({"--db", ledger, "project", "add", name, "--kind", "internal"})) {
            const std::lock_guard guard(lock);
            projects.push_back(name);
          }
          break;
        }
        case 1: {
          std::vector<std::string> ids;
          const std::string document = blocks(thread, round, ids);
          if (crowd.run({"--db", ledger, "focus", "record"}, document)) {
            const std::lock_guard guard(lock);
            recorded.insert(recorded.end(), ids.begin(), ids.end());
          }
          break;
        }
        case 2:
          crowd.run({"--db", ledger, "project", "list"});
          break;
        case 3:
          crowd.run({"--db", ledger, "snapshot", "--with-human-time", "--start", "2025-01-13", "--end",
                     "2025-01-20"});
          break;
      }
    }
  });
  EXPECT_EQ(crowd.failures(), std::vector<std::string>());

  std::string listed;
  ASSERT_TRUE(crowd.run({"--db", ledger, "project", "list"}, std::nullopt, &listed));
  std::map<std::string, int> seen;
  const JSON list = JSON::parse(listed);
  ASSERT_NE(list.arrayValue(), nullptr) << listed;
  for (const JSON& project : *list.arrayValue()) ++seen[*project["name"].stringValue()];
  for (const std::string& name : projects) EXPECT_EQ(seen[name], 1) << name;
  EXPECT_EQ(seen.size(), projects.size());

  Database db(ledger);
  std::multiset<std::string> stored;
  for (const Row& row : db.query("SELECT id FROM focus_blocks")) stored.insert(*row[0].stringValue());
  for (const std::string& id : recorded) EXPECT_EQ(stored.count(id), 1u) << id;
  EXPECT_EQ(stored.size(), recorded.size());
}

// The first opens of one ledger race to create or migrate it; all of them
// succeed and the ledger ends as one open alone leaves it.
TEST(ThreadsTest, FirstOpensOfNewAndOldLedgersAtOnce) {
  test::TempFolder folder;
  const std::string fresh = folder / "new/ledger.sqlite3";
  const std::string old = folder / "old.sqlite3";
  const std::string reference = folder / "reference.sqlite3";
  testing::writeFixture("v1_first_ledger.sql", old);
  testing::writeFixture("v1_first_ledger.sql", reference);
  Crowd crowd(folder.path());
  ASSERT_TRUE(crowd.run({"--db", reference, "client", "list"}));

  crowd.together(12, [&](int index) {
    crowd.run({"--db", index % 2 == 0 ? fresh : old, index % 4 < 2 ? "project" : "client", "list"});
  });
  EXPECT_EQ(crowd.failures(), std::vector<std::string>());

  Database alone(reference);
  Database migrated(old);
  EXPECT_EQ(testing::shape(migrated), testing::shape(alone));
  for (const char* sql : {"SELECT * FROM focus_rules ORDER BY id", "SELECT * FROM projects ORDER BY name",
                          "SELECT * FROM clients ORDER BY name", "SELECT * FROM settings ORDER BY key",
                          "SELECT * FROM entries ORDER BY id"}) {
    EXPECT_EQ(testing::rows(migrated, sql), testing::rows(alone, sql)) << sql;
  }
  ASSERT_TRUE(crowd.run({"--db", folder / "single.sqlite3", "client", "list"}));
  Database created(fresh);
  Database single(folder / "single.sqlite3");
  EXPECT_EQ(testing::shape(created), testing::shape(single));
  EXPECT_EQ(testing::rows(created, "SELECT * FROM settings ORDER BY key"),
            testing::rows(single, "SELECT * FROM settings ORDER BY key"));
}

}  // namespace
}  // namespace pendrel
