// Report rows print whole or not at all: what can fail (a sum past the 64-bit range, a ledger another writer holds)
// fails before the first byte, and once the first byte is out the report reads nothing more of the ledger.
#include <gtest/gtest.h>

#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "core/billing/report_rows.h"
#include "core/cli/runner.h"
#include "core/engine/base/checked.h"
#include "core/engine/base/error.h"
#include "tests/core/billing/report_ledger.h"
#include "tests/support/run_program.h"

namespace pendrel {
namespace {

constexpr std::int64_t most = std::numeric_limits<std::int64_t>::max();

class ReportRowsWholeTest : public test::ReportLedger {
 protected:
  const std::vector<std::string> arguments{"report-rows", "--start", "2025-06-02", "--end", "2025-06-09"};

  // Two usage calls whose input tokens add up past the 64-bit range on one report line.
  void overflowing() {
    add({{"kind", "usage"}, {"at", monday(0)}, {"project", "Site"}, {"provider", "codex"}, {"input", most}});
    add({{"kind", "usage"}, {"at", monday(1)}, {"project", "Site"}, {"provider", "codex"}, {"input", most}});
  }

  // The week's report written in pieces on `reader`, every piece handed to `piece` as well as kept.
  std::string written(Database& reader, const std::function<void(std::string_view)>& piece = {}) {
    std::string text;
    ReportRows::write(reader, "2025-06-02", "2025-06-09", "month", std::nullopt, std::nullopt,
                      [&](std::string_view compact) {
                        text += compact;
                        if (piece) piece(compact);
                      },
                      test::noRepos);
    return text;
  }

  // The built PendrelCLI's run of the arguments on this ledger.
  test::ProgramRun program() {
    std::vector<std::string> argv{std::string(PENDREL_BIN_DIR) + "/PendrelCLI"};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    test::ProgramOptions options;
    options.environment =
        std::vector<std::string>{"HOME=" + folder.path(), "PENDREL_DB=" + path, "PATH=/usr/bin:/bin"};
    return test::runProgram(argv, options);
  }
};

TEST_F(ReportRowsWholeTest, ASumPastTheRangePrintsNothing) {
  overflowing();
  // The operation hands on no piece, not even the bounds that open the document.
  std::string pieces;
  try {
    pieces = written(db);
    ADD_FAILURE() << "a report was written: " << pieces;
  } catch (const EngineError& error) {
    EXPECT_EQ(error.message(), Checked::tooLarge);
  }
  EXPECT_EQ(pieces, "");

  // The command writing to a stream as it goes leaves it empty.
  std::ostringstream streamed;
  try {
    CLI::run(arguments, [] { return std::string(); }, {{"PENDREL_DB", path}}, Core::operations(), streamed);
    ADD_FAILURE() << "the command succeeded";
  } catch (const EngineError& error) {
    EXPECT_EQ(error.message(), std::string("pendrel: ") + Checked::tooLarge);
  }
  EXPECT_EQ(streamed.str(), "");

  // And so does the program: no byte on standard output, the error on standard error.
  const test::ProgramRun run = program();
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, std::string("pendrel: ") + Checked::tooLarge + "\n");
}

TEST_F(ReportRowsWholeTest, ALedgerAnotherWriterHoldsPrintsNothing) {
  week();
  Database writer(path, 0);
  writer.script("BEGIN EXCLUSIVE");
  Database reader(path, 0.05);
  std::string pieces;
  try {
    pieces = written(reader);
    ADD_FAILURE() << "a report was written: " << pieces;
  } catch (const SQLiteError& error) {
    EXPECT_EQ(error.message(), "database is locked");
  }
  EXPECT_EQ(pieces, "");
  writer.script("ROLLBACK");
}

// A writer that takes the ledger as soon as the report begins to come (where
// the report used to read its entries in a transaction after printing its
// bounds) neither makes it fail nor changes what it says: by its first piece
// the report has read all it needs and holds no lock.
TEST_F(ReportRowsWholeTest, AWriterTakingTheLedgerAfterTheFirstPieceChangesNothing) {
  week();
  const std::string expected =
      JSON::parse(ReportRows::build(db, "2025-06-02", "2025-06-09", "month", std::nullopt, std::nullopt, test::noRepos)
                      .compactText())
          .compactText();
  const std::int64_t late = monday(200);
  Database writer(path, 0);
  bool taken = false;
  Database reader(path, 0.05);
  const std::string text = written(reader, [&](std::string_view) {
    if (taken) return;
    // No busy wait: the report must hold no lock by now.
    writer.script("BEGIN EXCLUSIVE");
    writer.execute("INSERT INTO entries (id, kind, at, project, millis) VALUES ('late', 'human', ?, 'Site', 60000)",
                   {late});
    taken = true;
  });
  // Nor is any piece handed on while the report holds its read transaction.
  EXPECT_TRUE(taken);
  EXPECT_EQ(JSON::parse(text).compactText(), expected);
  writer.script("ROLLBACK");
}

}  // namespace
}  // namespace pendrel
