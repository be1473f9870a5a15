// Ledger::run: commands on the pools' threads, results on the application's thread, and callers that go away.
#include "app/runner/ledger_runner.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QPointer>
#include <QSemaphore>
#include <QThread>

#include <functional>

#include "app/model/core/command_arguments.h"
#include "core/engine/base/json.h"
#include "tests/app/process_events_until.h"
#include "tests/support/scoped_variable.h"
#include "tests/support/temp_folder.h"

namespace pendrel {
namespace {

// What a delivery saw.
struct Seen {
  bool done = false;
  std::string bytes;
  std::string error;
  bool onApplicationThread = false;
};

class LedgerRunner : public ::testing::Test {
 protected:
  test::TempFolder folder;
  test::ScopedVariable database{"PENDREL_DB", folder / "ledger.sqlite3"};

  // Runs the command and waits for its delivery.
  static Seen outcome(const std::vector<std::string>& arguments,
                      const std::optional<std::string>& input = std::nullopt,
                      const std::optional<std::string>& secretInput = std::nullopt,
                      Ledger::Pool pool = Ledger::Pool::interactive) {
    Seen seen;
    QObject receiver;
    Ledger::run(arguments, input, secretInput, &receiver, [&](const Ledger::Outcome& outcome) {
      seen.onApplicationThread = QThread::currentThread() == QCoreApplication::instance()->thread();
      try {
        seen.bytes = outcome.bytes();
      } catch (const Ledger::CommandError& error) {
        seen.error = error.message();
      }
      seen.done = true;
    }, pool);
    EXPECT_TRUE(test::processEventsUntil([&] { return seen.done; }));
    return seen;
  }
  static std::vector<std::string> projectNames() {
    const JSON list = JSON::parse(outcome({"project", "list"}).bytes);
    std::vector<std::string> names;
    for (const JSON& project : *list.arrayValue()) names.push_back(*project["name"].stringValue());
    return names;
  }
};

TEST_F(LedgerRunner, ResultsAndErrorsArriveOnTheApplicationThread) {
  const Seen added = outcome({"project", "add", "Website", "--kind", "internal"});
  EXPECT_EQ(added.error, "");
  EXPECT_EQ(added.bytes, "");
  EXPECT_TRUE(added.onApplicationThread);

  const Seen listed = outcome({"project", "list"}, std::nullopt, std::nullopt, Ledger::Pool::background);
  EXPECT_NE(listed.bytes.find("\"Website\""), std::string::npos);
  EXPECT_TRUE(listed.onApplicationThread);

  const Seen unknown = outcome({"frob", "nicate", "--x"});
  EXPECT_EQ(unknown.error, "Quillfen doesn't know the command frob nicate.");
  EXPECT_TRUE(unknown.onApplicationThread);
  EXPECT_EQ(outcome({"time", "Nowhere", "--minutes", "5"}).error, "Unknown project: Nowhere");
}

TEST_F(LedgerRunner, SecretInputWinsOverInput) {
  EXPECT_EQ(outcome({"focus", "record"}, "not json", "[]").error, "");
  EXPECT_NE(outcome({"focus", "record"}, "[]", "not json").error, "");
}

// User text that looks like an option reaches the ledger unchanged.
TEST_F(LedgerRunner, UserTextThatLooksLikeOptionsIsStoredUnchanged) {
  const std::vector<std::string> names{"-Dash", "--kind", "-5"};
  for (const std::string& name : names) {
    const Seen added =
        outcome(CommandArguments({"project", "add"}).option("--kind", "internal").positional(name).vector());
    EXPECT_EQ(added.error, "") << name;
  }
  EXPECT_EQ(projectNames(), (std::vector<std::string>{"--kind", "-5", "-Dash"}));

  const Seen logged = outcome(
      CommandArguments({"time"}).option("--minutes", "30").option("--task", "-x").positional("-Dash").vector());
  ASSERT_EQ(logged.error, "");
  const std::string listed = outcome({"entries"}).bytes;
  const JSON entries = JSON::parse(listed)["entries"];
  ASSERT_NE(entries.arrayValue(), nullptr) << listed;
  ASSERT_EQ(entries.arrayValue()->size(), 1u);
  EXPECT_EQ(entries.arrayValue()->front()["project"].stringValue(), "-Dash");
  EXPECT_EQ(entries.arrayValue()->front()["task"].stringValue(), "-x");
}

// The receiver goes before the command even starts (every thread of the
// pool is busy): nothing is delivered, and the command still runs to its end.
TEST_F(LedgerRunner, ACallerThatGoesAwayNeverCancelsTheCommand) {
  QThreadPool& pool = Ledger::threads(Ledger::Pool::interactive);
  QSemaphore release;
  const int busy = pool.maxThreadCount();
  for (int i = 0; i < busy; ++i) pool.start([&] { release.acquire(); });
  bool delivered = false;
  auto* receiver = new QObject;
  Ledger::run({"project", "add", "Kept", "--kind", "internal"}, std::nullopt, std::nullopt, receiver,
              [&](const Ledger::Outcome&) { delivered = true; });
  delete receiver;
  release.release(busy);
  pool.waitForDone();
  QCoreApplication::processEvents();
  EXPECT_FALSE(delivered);
  EXPECT_EQ(projectNames(), std::vector<std::string>{"Kept"});
}

// A pool full of long commands (more than there are cores) holds back
// neither an interactive command nor, when it is the background pool, the
// interactive one.
TEST_F(LedgerRunner, LongCommandsHoldBackNoInteractiveCommand) {
  const int busy = QThread::idealThreadCount() + 1;
  for (Ledger::Pool pool : {Ledger::Pool::interactive, Ledger::Pool::background}) {
    QSemaphore release;
    for (int i = 0; i < busy; ++i) Ledger::threads(pool).start([&] { release.acquire(); });
    const Seen listed = outcome({"project", "list"});
    EXPECT_EQ(listed.bytes, "[]\n");
    release.release(busy);
    Ledger::threads(pool).waitForDone();
  }
}

}  // namespace
}  // namespace pendrel
