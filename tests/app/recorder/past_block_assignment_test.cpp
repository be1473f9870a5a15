#include <gtest/gtest.h>

#include <QTest>
#include <filesystem>

#include "app/model/core/ledger.h"
#include "app/recorder/core/focus_block.h"
#include "core/all/core.h"
#include "core/cli/runner.h"
#include "core/engine/ledger/database.h"
#include "tests/app/qt_application.h"
#include "tests/app/recorder/test_recorder.h"
#include "tests/support/scoped_variable.h"
#include "tests/support/temp_folder.h"

namespace pendrel {
namespace {

using std::chrono::hours;

const AlwaysSendTarget editor =
    AlwaysSendTarget::make("Editor", "com.example.editor", std::nullopt, std::nullopt, std::nullopt);

FocusRule savedRule(std::string project) {
  return {.id = "rule-1",
          .field = editor.field,
          .keyword = editor.keyword,
          .appScope = editor.appScope,
          .project = std::move(project),
          .appID = editor.appID};
}

// A ledger named by PENDREL_DB, as the runner reads it, with blocks recorded `ago` before now.
class PastBlockAssignmentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    run({"init", "--timezone", "UTC"});
    run({"project", "add", "Atlas", "--kind", "internal"});
  }
  std::string run(const std::vector<std::string>& arguments, const std::optional<std::string>& input = std::nullopt) {
    return CLI::run(arguments, input, {{"PENDREL_DB", ledger}, {"HOME", folder.path()}}, Core::operations())
        .value_or("");
  }
  std::string record(std::chrono::system_clock::duration ago, bool closed = true) {
    const auto start = std::chrono::system_clock::now() - ago;
    const FocusBlock block{.app = {"com.example.editor", "Editor"}, .start = start, .end = start + hours(1),
                           .closed = closed};
    run({"focus", "record"}, FocusBlock::document({block}));
    return *block.toJSON()["id"].string();
  }
  int assign(test::TestRecorder& recorder, std::string project, std::optional<std::string> except = std::nullopt) {
    QFuture<int> future = recorder.assignPastBlocks(editor, std::move(project), std::move(except));
    EXPECT_TRUE(QTest::qWaitFor([&] { return future.isFinished(); }, 60000));
    return future.result();
  }
  std::optional<std::string> projectOf(const std::string& id) {
    Database db(ledger);
    const auto row = db.first("SELECT project FROM focus_blocks WHERE id = ?", {id});
    return row ? (*row)["project"].stringValue() : "(missing)";
  }

  // The application first: made on first use, it names its own ledger, which this one replaces.
  QApplication& application = test::freshApplication();
  test::TempFolder folder;
  std::string ledger = folder / "ledger.db";
  test::ScopedVariable database{"PENDREL_DB", ledger};
};

TEST_F(PastBlockAssignmentTest, AssignsTheMatchingBlocksOfEightWeeksButTheCallersOwn) {
  const std::string recent = record(hours(3));
  const std::string mine = record(hours(5));
  const std::string weeksAgo = record(hours(24 * 7 * 5));
  const std::string tooOld = record(hours(24 * 7 * 9));
  const std::string open = record(hours(1), false);
  test::TestRecorder recorder;
  recorder.setRules({savedRule("Atlas")});

  EXPECT_EQ(assign(recorder, "Atlas", mine), 2);
  EXPECT_EQ(projectOf(recent), "Atlas");
  EXPECT_EQ(projectOf(weeksAgo), "Atlas");
  EXPECT_EQ(projectOf(mine), std::nullopt);
  EXPECT_EQ(projectOf(tooOld), std::nullopt);
  EXPECT_EQ(projectOf(open), std::nullopt);
  EXPECT_EQ(assign(recorder, "Atlas", mine), 0) << "nothing is left to assign";
}

TEST_F(PastBlockAssignmentTest, RulesChangedWhileTheWeeksAreReadDecide) {
  const std::string recent = record(hours(3));
  test::TestRecorder recorder;
  recorder.setRules({savedRule("Atlas")});
  QFuture<int> future = recorder.assignPastBlocks(editor, "Atlas", std::nullopt);
  // Before the first week is back: the saved rule is gone, so it wins no block any more.
  recorder.setRules({});
  ASSERT_TRUE(QTest::qWaitFor([&] { return future.isFinished(); }, 60000));
  EXPECT_EQ(future.result(), 0);
  EXPECT_EQ(projectOf(recent), std::nullopt);
}

TEST_F(PastBlockAssignmentTest, WithoutASavedRuleForTheProjectNothingRuns) {
  record(hours(3));
  test::TestRecorder recorder;
  const test::ScopedVariable elsewhere("PENDREL_DB", folder / "absent/ledger.db");
  EXPECT_EQ(assign(recorder, "Atlas"), 0);
  recorder.setRules({savedRule("Garden")});
  EXPECT_EQ(assign(recorder, "Atlas"), 0);
  EXPECT_FALSE(std::filesystem::exists(folder / "absent")) << "a command ran";
}

TEST_F(PastBlockAssignmentTest, AFailingCommandIsTheCallersError) {
  record(hours(3));
  test::TestRecorder recorder;
  recorder.setRules({savedRule("Atlas")});
  // A ledger path below a file: every command fails.
  const test::ScopedVariable broken("PENDREL_DB", folder / "ledger.db/inside.db");
  QFuture<int> future = recorder.assignPastBlocks(editor, "Atlas", std::nullopt);
  ASSERT_TRUE(QTest::qWaitFor([&] { return future.isFinished(); }, 60000));
  EXPECT_THROW(future.result(), Ledger::CommandError);
}

}  // namespace
}  // namespace pendrel
