// The operation engine: table building, lookup, description and the transaction rule of each effect.
#include "core/engine/engine.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "core/all/core.h"
#include "core/engine/base/error.h"
#include "core/engine/ledger/schema.h"
#include "core/engine/ledger/settings.h"
#include "tests/core/engine/ledger_files.h"
#include "tests/support/temp_folder.h"

namespace pendrel {
namespace {

using testing::rows;
using test::TempFolder;
using testing::writeFixture;

struct Marker : std::runtime_error {
  using std::runtime_error::runtime_error;
};

void insertNote(Database& db, const std::string& note) { db.execute("INSERT INTO clients VALUES (?)", {note}); }

std::string notes(Database& db) { return rows(db, "SELECT name FROM clients ORDER BY name"); }

std::int64_t counter(Database& db) {
  return std::stoll(Store::setting(db, "counter", "0"));
}

// Reads, then writes a number: only a serialized writer can count right.
JSON increment(const JSON&, Database& db, const OperationContext&) {
  const auto value = counter(db);
  Store::setSetting(db, "counter", std::to_string(value + 1));
  return JSON(value + 1);
}

const std::vector<EngineOperation> testOperations = {
    {"write_then_throw", "Writes, then fails.", Effect::config,
     [](const JSON&, Database& db, const OperationContext&) -> JSON {
       insertNote(db, "partial");
       throw EngineError::conflict("This changed since it was loaded.");
     }},
    {"read_writes", "A read that writes.", Effect::read,
     [](const JSON&, Database& db, const OperationContext&) {
       insertNote(db, "kept");
       return JSON(true);
     }},
    {"read_leaves_open", "A read that leaves a transaction open.", Effect::read,
     [](const JSON&, Database& db, const OperationContext&) {
       db.script("BEGIN");
       insertNote(db, "dropped");
       return JSON(db.inTransaction());
     }},
    {"external_leaves_open", "Leaves its transaction for the engine.", Effect::external,
     [](const JSON&, Database& db, const OperationContext&) {
       db.transaction(true, [&] { insertNote(db, "own"); });
       db.beginImmediate();
       insertNote(db, "left open");
       return JSON("done");
     }},
    {"external_throws_open", "Fails with a transaction open.", Effect::external,
     [](const JSON&, Database& db, const OperationContext&) -> JSON {
       db.transaction(true, [&] { insertNote(db, "own"); });
       db.script("BEGIN");
       insertNote(db, "left open");
       throw Marker("outside service failed");
     }},
    {"nested_transactions", "Joins the engine's transaction.", Effect::reversible,
     [](const JSON& params, Database& db, const OperationContext&) -> JSON {
       db.transaction(true, [&] { insertNote(db, "inner"); });
       db.beginImmediate();
       const bool stillOpen = db.inTransaction();
       insertNote(db, "outer");
       if (params["fail"].boolValue() == true) throw Marker("after the inner transaction");
       return JSON(stillOpen);
     }},
    {"context", "Shows what the handler received.", Effect::read,
     [](const JSON& params, Database& db, const OperationContext& context) {
       return JSON::object({{"params", params},
                            {"actor", name(context.actor)},
                            {"input", JSON::optional(context.input)},
                            {"icons", context.iconsFolder()},
                            {"transaction", db.inTransaction()}});
     }},
    {"increment", "Counts once.", Effect::reversible, increment},
    {"increment_outside", "Counts once in its own transaction.", Effect::external,
     [](const JSON& params, Database& db, const OperationContext& context) {
       return db.transaction(true, [&] { return increment(params, db, context); });
     }},
};

const OperationTable& testTable() {
  static const OperationTable table = Engine::table({&testOperations});
  return table;
}

class EngineTest : public ::testing::Test {
 protected:
  OperationContext context(OperationContext::Actor actor = OperationContext::Actor::cli,
                           std::optional<std::string> input = std::nullopt) {
    return {path, actor, std::move(input)};
  }
  JSON call(std::string_view name, const JSON& params = JSON::object()) {
    return Engine::call(testTable(), name, params, context());
  }
  std::string storedNotes() {
    Database db = Schema::open(path);
    return notes(db);
  }

  TempFolder folder;
  std::string path = folder / "ledger/ledger.sqlite3";
};

TEST_F(EngineTest, UnknownOperationFailsBeforeTheLedgerIsOpened) {
  try {
    Core::call("nope", context());
    FAIL();
  } catch (const EngineError& error) {
    EXPECT_EQ(error.kind(), EngineError::Kind::unsupported);
    EXPECT_EQ(error.code(), "internal");
    EXPECT_EQ(error.message(), "Unknown operation: nope");
  }
  EXPECT_FALSE(std::filesystem::exists(folder / "ledger"));
  EXPECT_EQ(Core::operation("nope"), nullptr);
}

// An operation with a writer hands its text over under its effect's rule;
// one without opens nothing; an unknown name fails as a call does.
TEST_F(EngineTest, WritersHandTheirTextOverUnderTheirRule) {
  const std::vector<EngineOperation> list = {
      {"pieces", "Writes in pieces, then fails when asked.", Effect::config, testOperations[0].handler,
       [](const JSON& params, Database& db, const OperationContext&, const EngineOperation::Pieces& pieces) {
         insertNote(db, params["fail"].boolValue() == true ? "rolled back" : "written");
         pieces("[1,");
         pieces(db.inTransaction() ? "true]" : "false]");
         if (params["fail"].boolValue() == true) throw Marker("after the pieces");
       }},
      {"whole", "", Effect::read, testOperations[1].handler}};
  const OperationTable table = Engine::table({&list});
  std::string text;
  const auto piece = [&](std::string_view written) { text += written; };
  EXPECT_TRUE(Engine::write(table, "pieces", JSON::object(), context(), piece));
  EXPECT_EQ(text, "[1,true]");
  EXPECT_EQ(storedNotes(), R"([["written"]])");
  EXPECT_THROW(Engine::write(table, "pieces", JSON::object({{"fail", true}}), context(), piece), Marker);
  EXPECT_EQ(storedNotes(), R"([["written"]])");
  EXPECT_FALSE(Engine::write(table, "whole", JSON::object(), context(), piece));
  EXPECT_EQ(storedNotes(), R"([["written"]])");
  EXPECT_THROW(Engine::write(table, "nope", JSON::object(), context(), piece), EngineError);
}

TEST_F(EngineTest, WriteEffectsRollBackAHandlerThatThrows) {
  for (const Effect effect : {Effect::reversible, Effect::config, Effect::guarded}) {
    const std::vector<EngineOperation> list = {{"failing", "", effect, testOperations[0].handler}};
    try {
      Engine::call(Engine::table({&list}), "failing", JSON::object(), context());
      FAIL() << name(effect);
    } catch (const EngineError& error) {
      // The handler's error arrives unchanged.
      EXPECT_EQ(error.kind(), EngineError::Kind::conflict);
      EXPECT_EQ(error.message(), "This changed since it was loaded.");
    }
    EXPECT_EQ(storedNotes(), "[]") << name(effect);
  }
}

TEST_F(EngineTest, ReadRunsWithoutATransaction) {
  EXPECT_EQ(call("read_writes"), JSON(true));
  EXPECT_EQ(call("read_leaves_open"), JSON(true));
  // Each statement of a read commits on its own; what it leaves open ends with the connection.
  EXPECT_EQ(storedNotes(), R"([["kept"]])");
}

TEST_F(EngineTest, ExternalCommitsWhatItLeavesOpenOrRollsItBack) {
  EXPECT_EQ(call("external_leaves_open"), JSON("done"));
  EXPECT_EQ(storedNotes(), R"([["left open"], ["own"]])");
  {
    Database db = Schema::open(path);
    db.script("DELETE FROM clients");
  }
  try {
    call("external_throws_open");
    FAIL();
  } catch (const Marker& error) {
    EXPECT_STREQ(error.what(), "outside service failed");
  }
  // Its own committed transaction stays; the open one is gone.
  EXPECT_EQ(storedNotes(), R"([["own"]])");
}

TEST_F(EngineTest, HandlerTransactionsJoinTheEnginesOne) {
  EXPECT_EQ(call("nested_transactions"), JSON(true));
  EXPECT_EQ(storedNotes(), R"([["inner"], ["outer"]])");
  {
    Database db = Schema::open(path);
    db.script("DELETE FROM clients");
  }
  EXPECT_THROW(call("nested_transactions", JSON::object({{"fail", true}})), Marker);
  EXPECT_EQ(storedNotes(), "[]");
}

TEST_F(EngineTest, HandlerReceivesParamsAndContext) {
  const JSON expected = JSON::object({{"params", JSON::object()},
                                      {"actor", "cli"},
                                      {"input", nullptr},
                                      {"icons", folder / "ledger/icons"},
                                      {"transaction", false}});
  EXPECT_EQ(Engine::call(testTable(), "context", JSON::object(), context()), expected);
  const JSON withInput = Engine::call(testTable(), "context", JSON::object({{"a", 1}}),
                                      context(OperationContext::Actor::agent, "bytes\n"));
  EXPECT_EQ(withInput["params"], JSON::object({{"a", 1}}));
  EXPECT_EQ(withInput["actor"], JSON("agent"));
  EXPECT_EQ(withInput["input"], JSON("bytes\n"));
}

TEST_F(EngineTest, LedgerThatCannotBeOpenedRunsNoHandler) {
  std::ofstream(folder / "blocker") << "a file where a folder should be";
  const OperationContext blocked{folder / "blocker/ledger.sqlite3", OperationContext::Actor::cli, std::nullopt};
  EXPECT_THROW(Engine::call(testTable(), "read_writes", JSON::object(), blocked), std::system_error);
  std::ofstream(folder / "text.sqlite3") << "not a database at all, but long enough to be read as one";
  const OperationContext notDatabase{folder / "text.sqlite3", OperationContext::Actor::cli, std::nullopt};
  EXPECT_THROW(Engine::call(testTable(), "read_writes", JSON::object(), notDatabase), SQLiteError);
}

// Another connection's open read transaction keeps its shared lock, so COMMIT
// waits out the busy time-out and fails.
TEST_F(EngineTest, FailedCommitLeavesNothingAndReportsTheCommitError) {
  {
    Database db = Schema::open(path);
  }
  Database reader(path);
  for (const std::string operation : {"increment", "external_leaves_open"}) {
    reader.script("BEGIN");
    reader.query("SELECT * FROM settings");
    Database db(path, 0.05);
    try {
      Engine::run(*testTable().at(operation), JSON::object(), db, context());
      FAIL() << operation;
    } catch (const SQLiteError& error) {
      EXPECT_EQ(error.code(), SQLITE_BUSY) << operation;
    }
    EXPECT_FALSE(db.inTransaction()) << operation;
    reader.script("COMMIT");
    EXPECT_EQ(notes(db), "[]") << operation;
    EXPECT_EQ(counter(db), 0) << operation;
  }
}

// Every start: no ledger yet, and old ledgers whose migrations the processes race to run.
TEST_F(EngineTest, ConcurrentProcessesWaitForEachOtherAndAllSucceed) {
  for (const std::string start : {"", "v1_first_ledger.sql", "v3_diary.sql"}) {
    const std::string ledger = folder / ("hammer-" + std::to_string(start.size()) + "/ledger.sqlite3");
    if (!start.empty()) {
      std::filesystem::create_directories(Schema::ledgerFolder(ledger));
      writeFixture(start, ledger);
    }
    constexpr int processes = 4;
    constexpr int rounds = 10;
    std::vector<pid_t> children;
    for (int p = 0; p < processes; ++p) {
      const pid_t child = fork();
      ASSERT_GE(child, 0);
      if (child == 0) {
        int failures = 0;
        const OperationContext here{ledger, OperationContext::Actor::cli, std::nullopt};
        for (int i = 0; i < rounds; ++i) {
          try {
            Engine::call(testTable(), i % 2 ? "increment" : "increment_outside", JSON::object(), here);
          } catch (const std::exception& error) {
            std::fprintf(stderr, "child %d: %s\n", p, error.what());
            ++failures;
          }
        }
        _exit(failures == 0 ? 0 : 1);
      }
      children.push_back(child);
    }
    for (const pid_t child : children) {
      int status = 0;
      ASSERT_EQ(waitpid(child, &status, 0), child);
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << start;
    }
    Database db = Schema::open(ledger);
    EXPECT_EQ(counter(db), processes * rounds) << start;
    EXPECT_EQ(rows(db, "PRAGMA integrity_check"), R"([["ok"]])") << start;
    EXPECT_EQ(rows(db, "PRAGMA foreign_key_check"), "[]") << start;
  }
}

TEST(EngineTableTest, DescribeListsOperationsInNameOrder) {
  const std::vector<EngineOperation> first = {
      {"set_b", "Sets b.", Effect::config, testOperations[0].handler},
      {"list_a", "Lists a.", Effect::read, testOperations[0].handler},
  };
  const std::vector<EngineOperation> second = {
      {"drop_c", "Drops c.", Effect::guarded, testOperations[0].handler},
      {"add_d", "Adds d.", Effect::reversible, testOperations[0].handler},
      {"sync_e", "Syncs e.", Effect::external, testOperations[0].handler},
  };
  EXPECT_EQ(Engine::describe(Engine::table({&first, &second})).pythonText(std::nullopt),
            R"([{"name": "add_d", "summary": "Adds d.", "effect": "write.reversible"}, )"
            R"({"name": "drop_c", "summary": "Drops c.", "effect": "write.guarded"}, )"
            R"({"name": "list_a", "summary": "Lists a.", "effect": "read"}, )"
            R"({"name": "set_b", "summary": "Sets b.", "effect": "write.config"}, )"
            R"({"name": "sync_e", "summary": "Syncs e.", "effect": "external"}])");
}

TEST(EngineTableDeathTest, DuplicateNameStopsTheProcess) {
  const std::vector<EngineOperation> first = {{"same", "One.", Effect::read, testOperations[0].handler}};
  const std::vector<EngineOperation> second = {{"other", "Two.", Effect::read, testOperations[0].handler},
                                               {"same", "Three.", Effect::config, testOperations[0].handler}};
  EXPECT_DEATH(Engine::table({&first, &second}), "duplicate operation name: same");
}

TEST(OperationTest, EffectsAndActors) {
  const std::tuple<Effect, std::string_view, bool> effects[] = {
      {Effect::read, "read", false},
      {Effect::reversible, "write.reversible", true},
      {Effect::config, "write.config", true},
      {Effect::guarded, "write.guarded", true},
      {Effect::external, "external", true},
  };
  for (const auto& [effect, text, write] : effects) {
    EXPECT_EQ(name(effect), text);
    EXPECT_EQ(writes(effect), write) << text;
  }
  for (const auto actor : {OperationContext::Actor::you, OperationContext::Actor::cli, OperationContext::Actor::agent}) {
    EXPECT_EQ(parseActor(name(actor)), actor);
  }
  for (const std::string_view text : {"", "CLI", "agents", "you "}) EXPECT_EQ(parseActor(text), std::nullopt) << text;
}

TEST(OperationTest, IconsFolderLiesBesideTheLedger) {
  const std::pair<std::string, std::string> cases[] = {
      {"/u/x/ledger.sqlite3", "/u/x/icons"},
      {"/ledger.sqlite3", "/icons"},
      {"/u/x/y/", "/u/x/icons"},
  };
  for (const auto& [path, icons] : cases) {
    EXPECT_EQ((OperationContext{path, OperationContext::Actor::you, std::nullopt}.iconsFolder()), icons) << path;
  }
}

}  // namespace
}  // namespace pendrel
