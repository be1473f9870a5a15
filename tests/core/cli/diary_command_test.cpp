// The diary command: in-process with its usage and failure statuses, and as PendrelCLI with its streams and notifications.
#include "core/cli/diary_command.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "core/all/core.h"
#include "core/diary/diary_guide.h"
#include "core/engine/base/text.h"
#include "core/diary/diary_store.h"
#include "core/engine/base/values.h"
#include "core/engine/ledger/schema.h"
#include "core/engine/ledger/settings.h"
#include "tests/support/run_program.h"
#include "tests/support/session_bus.h"
#include "tests/support/temp_folder.h"

namespace pendrel {
namespace {

constexpr std::string_view upperID = "3F2A9C1B-0D4E-4A5B-8C6D-7E8F90A1B2C3";
constexpr std::string_view lowerID = "3f2a9c1b-0d4e-4a5b-8c6d-7e8f90a1b2c3";

std::vector<Notify::Notification> posted;
bool record(Notify::Notification notification) {
  posted.push_back(notification);
  return true;
}

// A ledger whose one diary started a week ago, so by the real clock its
// first weekday is always due.
class DiaryCommandTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Database db = Schema::open(ledger);
    db.script("INSERT INTO projects VALUES ('Website', 'Acme', 'billable')");
    const Day weekAgo = DiaryStore::clock(db).workday(Values::nowMillis()).adding(-7);
    DiaryStore::saveRoutine(db, "Website",
                            {*UUID::parse(upperID), DiaryAgent::codex, "Be brief.", std::nullopt, weekAgo.iso(), {}});
    posted.clear();
  }

  DiaryCLI::Outcome run(const std::vector<std::string>& words, const std::string& input = "") {
    return DiaryCLI::run(words, ledger, cli, [&] { return input; }, Core::operations(), record);
  }
  JSON work() {
    const auto outcome = run({"work", std::string(lowerID)});
    EXPECT_EQ(outcome.status, 0) << outcome.text;
    return JSON::parse(outcome.text)["work"];
  }
  // A submission of the work with this headline, as an agent pipes it.
  static std::string submission(const JSON& work, const std::string& headline, const std::string& routine = "other") {
    JSON value = JSON::object({{"routine_id", routine}});
    for (const char* key : {"work_date", "window", "through", "revision"}) value.set(key, work[key]);
    value.set("entry", JSON::object({{"headline", headline}, {"summary", "Done."}}));
    return value.compactText();
  }

  test::TempFolder folder;
  std::string ledger = folder / "sam's ledger.sqlite3";
  std::string cli = "/opt/Quillfen tools/PendrelCLI";
};

TEST_F(DiaryCommandTest, UsageErrors) {
  const std::vector<std::vector<std::string>> cases = {
      {},
      {"list", "extra"},
      {"guide"},
      {"guide", "website"},
      {"guide", std::string(lowerID), "extra"},
      {"work", std::string(lowerID), "--date"},
      {"work", std::string(lowerID), "--from", "2026-03-10"},
      {"work", std::string(lowerID), "--date", "2026-03-10", "extra"},
      {"submit", std::string(lowerID), "-"},
      {"read", std::string(lowerID)},
  };
  for (const auto& words : cases) {
    const auto outcome = run(words);
    EXPECT_EQ(outcome.status, 2) << words.size();
    EXPECT_EQ(outcome.text, DiaryCLI::usage);
  }
  EXPECT_TRUE(posted.empty());
}

TEST_F(DiaryCommandTest, Failures) {
  struct Case {
    std::vector<std::string> words;
    std::string input;
    std::string text;
  };
  const std::vector<Case> cases = {
      {{"work", std::string(lowerID), "--date", "2026-13-01"}, "", "pendrel: month must be in 1..12"},
      {{"work", "3f2a9c1b-0d4e-4a5b-8c6d-7e8f90a1b2c4"}, "",
       "pendrel: This Diary routine could not be found. Check its setup in Quillfen."},
      {{"guide", "3f2a9c1b-0d4e-4a5b-8c6d-7e8f90a1b2c4"}, "",
       "pendrel: This Diary routine could not be found. Check its setup in Quillfen."},
      {{"submit", std::string(lowerID)}, "[1, 2]", "pendrel: Pipe the submission as a JSON object."},
      {{"submit", std::string(lowerID)}, "{\"work_date\": ", "pendrel: Invalid JSON: "},
      {{"submit", std::string(lowerID)}, R"({"work_date": "2999-01-04", "through": 1, "revision": 0})",
       "pendrel: Fetch the work date and copy the returned through and revision."},
  };
  for (const Case& c : cases) {
    const auto outcome = run(c.words, c.input);
    EXPECT_EQ(outcome.status, 1) << c.input;
    EXPECT_TRUE(outcome.text.starts_with(c.text)) << outcome.text;
  }
  Database db(ledger);
  Store::setSetting(db, "diary_cutoff", "5:00");
  EXPECT_EQ(run({"guide", std::string(lowerID)}).text, "pendrel: Use a time in HH:mm format.");
  test::TempFolder empty;
  const auto missing = DiaryCLI::run({"list"}, empty / "none.sqlite3", cli, [] { return ""; }, Core::operations());
  EXPECT_EQ(missing.status, 1);
  EXPECT_TRUE(missing.text.starts_with("pendrel: ")) << missing.text;
  EXPECT_TRUE(posted.empty());
}

TEST_F(DiaryCommandTest, ListAndGuideReadTheLedger) {
  const auto list = run({"list"});
  EXPECT_EQ(list.status, 0);
  EXPECT_EQ(list.text, "[\n  {\n    \"project\": \"Website\",\n    \"client\": \"Acme\",\n    \"routine_id\": \"" +
                           std::string(lowerID) + "\",\n    \"folders\": []\n  }\n]");
  const auto guide = run({"guide", std::string(upperID)});
  EXPECT_EQ(guide.status, 0);
  Database db(ledger);
  EXPECT_EQ(guide.text, DiaryGuide::text("Website", "Acme", "Be brief.",
                                         DiaryGuide::CommandLine{DiaryGuide::command(cli, ledger), *UUID::parse(upperID)},
                                         DiaryStore::clock(db)));
  EXPECT_EQ(run({"guide", std::string(lowerID)}).text, guide.text);
  EXPECT_NE(guide.text.find("'/opt/Quillfen tools/PendrelCLI' --db '" + folder.path() + "/sam'\\''s ledger.sqlite3' diary submit " +
                            std::string(lowerID)),
            std::string::npos);
}

TEST_F(DiaryCommandTest, SubmitSavesOnceAndAnnouncesOnlyAChange) {
  const JSON due = work();
  ASSERT_FALSE(due.isNull());
  // The agent's own routine_id is replaced by the one on the command line.
  const auto saved = run({"submit", std::string(lowerID)}, submission(due, "Shipped \xff"));
  ASSERT_EQ(saved.status, 0) << saved.text;
  EXPECT_EQ(JSON::parse(saved.text)["changed"], JSON(true));
  EXPECT_EQ(posted, std::vector<Notify::Notification>{Notify::Notification::diaryChanged});
  Database db(ledger);
  EXPECT_EQ(DiaryStore::entry(db, "Website", due["work_date"].stringValue().value())->content.headline,
            "Shipped \xef\xbf\xbd");

  posted.clear();
  const auto again = run({"submit", std::string(upperID)}, submission(due, "Shipped \xff"));
  EXPECT_EQ(again.status, 0);
  EXPECT_EQ(JSON::parse(again.text)["changed"], JSON(false));
  EXPECT_TRUE(posted.empty());
  // Without a routine_id of its own the submission still reaches the diary.
  JSON bare = JSON::parse(submission(due, "Shipped again"));
  bare.mutablePairs()->erase(bare.mutablePairs()->begin());
  bare.set("revision", 1);
  const auto appended = run({"submit", std::string(lowerID)}, bare.compactText());
  EXPECT_EQ(JSON::parse(appended.text)["revision"], JSON(2));
}

// PendrelCLI itself: standard output with one line feed, messages on
// standard error, and DiaryChanged on a private session bus.
TEST_F(DiaryCommandTest, TheProgramPrintsAndAnnounces) {
  test::SessionBus bus;
  const std::string program = std::string(PENDREL_BIN_DIR) + "/PendrelCLI";
  const auto work = test::runProgram({program, "--db", ledger, "diary", "work", std::string(lowerID)});
  ASSERT_EQ(work.status, 0) << work.err;
  EXPECT_TRUE(work.out.ends_with("}\n") && !work.out.ends_with("\n\n"));
  const JSON due = JSON::parse(work.out)["work"];

  test::ProgramOptions piped;
  piped.input = submission(due, "Shipped");
  const auto saved = test::runProgram({program, "--db=" + ledger, "diary", "submit", std::string(lowerID)}, piped);
  EXPECT_EQ(saved.status, 0) << saved.err;
  EXPECT_EQ(JSON::parse(saved.out)["changed"], JSON(true));
  EXPECT_EQ(bus.take(1), std::vector<std::string>{"DiaryChanged"});

  // Unchanged and failed submissions send nothing.
  EXPECT_EQ(test::runProgram({program, "--db", ledger, "diary", "submit", std::string(lowerID)}, piped).status, 0);
  piped.input = "[1, 2]";
  const auto refused = test::runProgram({program, "--db", ledger, "diary", "submit", std::string(lowerID)}, piped);
  EXPECT_EQ(refused.status, 1);
  EXPECT_EQ(refused.out, "");
  EXPECT_EQ(refused.err, "pendrel: Pipe the submission as a JSON object.\n");
  EXPECT_EQ(bus.take(1, std::chrono::milliseconds(500)), std::vector<std::string>{});

  const auto usage = test::runProgram({program, "--db", ledger, "diary", "work", std::string(lowerID), "--date"});
  EXPECT_EQ(usage.status, 2);
  EXPECT_EQ(usage.err, std::string(DiaryCLI::usage) + "\n");
  const auto guide = test::runProgram({program, "--db", ledger, "diary", "guide", std::string(lowerID)});
  EXPECT_EQ(guide.status, 0);
  // The brief names the program by its resolved path.
  EXPECT_NE(guide.out.find(shellWord(std::filesystem::canonical(program).string()) + " --db "), std::string::npos);
  EXPECT_TRUE(guide.out.ends_with("Be brief.\n"));
}

}  // namespace
}  // namespace pendrel
