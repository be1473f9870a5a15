// Editor saves as command vectors: their order, skips, busy texts, notices and pages, and how the grammar reads them.
#include "app/navigation/editor_commands.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/cli/arguments.h"

namespace pendrel::EditorCommands {
namespace {

using Vector = std::vector<std::string>;

Snapshot shownWeek() {
  Snapshot shown;
  shown.start = "2025-06-02";
  shown.endExclusive = "2025-06-09";
  shown.timezone = "Europe/Berlin";
  return shown;
}

std::vector<Vector> vectors(const Save& save) {
  std::vector<Vector> out;
  for (const Step& step : save.steps) out.push_back(step.arguments);
  return out;
}

const Activity codexInApp{.provider = "codex", .folder = "/w/app", .branch = "main"};

TEST(EditorCommands, AssignmentVector) {
  const Activity everything{.provider = "claude", .folder = "/w/x", .branch = "dev", .project = "Old", .task = "T-1"};
  const Activity emptyBranch{.provider = "codex", .branch = ""};
  const struct {
    Activity activity;
    bool remember;
    Vector expected;
  } cases[] = {
      {codexInApp, true,
       {"assign-group", "--provider=codex", "--start=2025-06-02", "--end=2025-06-09", "--folder=/w/app",
        "--branch=main", "--save-folder", "--", "App"}},
      {everything, false,
       {"assign-group", "--provider=claude", "--start=2025-06-02", "--end=2025-06-09", "--folder=/w/x", "--branch=dev",
        "--project=Old", "--task=T-1", "--", "App"}},
      {Activity{.provider = "codex"}, false,
       {"assign-group", "--provider=codex", "--start=2025-06-02", "--end=2025-06-09", "--", "App"}},
      {emptyBranch, false,
       {"assign-group", "--provider=codex", "--start=2025-06-02", "--end=2025-06-09", "--branch=", "--", "App"}},
  };
  for (const auto& test : cases) {
    EXPECT_EQ(assignment(test.activity, "App", shownWeek(), test.remember), test.expected);
  }
}

TEST(EditorCommands, ProjectSave) {
  const Snapshot shown = shownWeek();
  const Project site{.name = "Site", .kind = "billable"};
  const struct {
    const char* name;
    Sheet::ProjectEditor sheet;
    ProjectResult result;
    const Snapshot* shown;
    std::vector<Vector> expected;
  } cases[] = {
      {"new, nothing else", {}, {"Site", "", "billable", std::nullopt, std::nullopt}, &shown,
       {{"project", "add", "--kind=billable", "--new-only", "--", "Site"}}},
      {"new with client and folder",
       {},
       {"Site", "Acme", "billable", "/Users/me/site", std::nullopt},
       &shown,
       {{"project", "add", "--kind=billable", "--new-only", "--client=Acme", "--folder=/Users/me/site", "--", "Site"},
        {"github", "autolink", "--project=Site"}}},
      {"edited, automatic colour",
       {std::nullopt, site, std::nullopt},
       {"Site", "", "internal", std::nullopt, ""},
       &shown,
       {{"project", "add", "--kind=internal", "--", "Site"}, {"appearance", "--project=Site", "--color="}}},
      {"from an activity, with its folder",
       {codexInApp, std::nullopt, std::nullopt},
       {"App", "", "personal", "/w/app", "#AABBCC"},
       &shown,
       {{"project", "add", "--kind=personal", "--new-only", "--", "App"},
        {"appearance", "--project=App", "--color=#AABBCC"},
        {"assign-group", "--provider=codex", "--start=2025-06-02", "--end=2025-06-09", "--folder=/w/app",
         "--branch=main", "--save-folder", "--", "App"},
        {"github", "autolink", "--project=App"}}},
      {"from an activity, no folder kept",
       {codexInApp, std::nullopt, std::nullopt},
       {"App", "", "personal", std::nullopt, std::nullopt},
       &shown,
       {{"project", "add", "--kind=personal", "--new-only", "--", "App"},
        {"assign-group", "--provider=codex", "--start=2025-06-02", "--end=2025-06-09", "--folder=/w/app",
         "--branch=main", "--", "App"}}},
      {"from an activity without a snapshot",
       {codexInApp, std::nullopt, std::nullopt},
       {"App", "", "personal", "/w/app", std::nullopt},
       nullptr,
       {{"project", "add", "--kind=personal", "--new-only", "--", "App"}, {"github", "autolink", "--project=App"}}},
  };
  for (const auto& test : cases) {
    const Save save = project(test.sheet, test.result, test.shown);
    EXPECT_EQ(vectors(save), test.expected) << test.name;
    EXPECT_EQ(save.busy, "Saving project…");
    EXPECT_EQ(save.notice, "Project saved");
    EXPECT_EQ(save.page, Page::project(test.result.name));
    EXPECT_TRUE(save.loadsNewLinks);
    for (const Step& step : save.steps) EXPECT_EQ(step.failureIgnored, step.arguments[0] == "github") << test.name;
  }
}

TEST(EditorCommands, AssignmentSave) {
  const Snapshot shown = shownWeek();
  EXPECT_FALSE(assign({codexInApp}, "App", true, nullptr).has_value());

  const auto remembered = assign({codexInApp}, "App", true, &shown);
  ASSERT_TRUE(remembered.has_value());
  EXPECT_EQ(remembered->busy, "Assigning activity…");
  EXPECT_EQ(remembered->notice, "Activity assigned to App");
  EXPECT_FALSE(remembered->page.has_value());
  EXPECT_TRUE(remembered->loadsNewLinks);
  ASSERT_EQ(remembered->steps.size(), 2u);
  EXPECT_EQ(remembered->steps[0], (Step{assignment(codexInApp, "App", shown, true), false}));
  EXPECT_EQ(remembered->steps[1], (Step{{"github", "autolink", "--project=App"}, true}));

  const auto once = assign({codexInApp}, "App", false, &shown);
  ASSERT_TRUE(once.has_value());
  EXPECT_EQ(vectors(*once), (std::vector<Vector>{assignment(codexInApp, "App", shown, false)}));
  EXPECT_FALSE(once->loadsNewLinks);
}

TEST(EditorCommands, EntrySave) {
  const Project site{.name = "Site", .kind = "billable"};
  const struct {
    bool expense;
    EntryResult result;
    Vector expected;
  } cases[] = {
      {true, {"12.50", "Hosting", "Launch", true},
       {"expense", "--amount=12.50", "--task=Launch", "--reimburse", "--", "Site", "Hosting"}},
      {true, {"3", "Domain", "", false}, {"expense", "--amount=3", "--", "Site", "Domain"}},
      {false, {"90", "reviewing", "", true}, {"time", "--minutes=90", "--activity=reviewing", "--", "Site"}},
      {false, {"15", "other", "-x", false}, {"time", "--minutes=15", "--activity=other", "--task=-x", "--", "Site"}},
  };
  for (const auto& test : cases) {
    const Save save = entry({site, test.expense}, test.result);
    EXPECT_EQ(vectors(save), (std::vector<Vector>{test.expected}));
    EXPECT_EQ(save.busy, "Saving entry…");
    EXPECT_EQ(save.notice, "Entry saved");
    EXPECT_FALSE(save.page.has_value());
  }
}

TEST(EditorCommands, ClientSave) {
  const struct {
    std::optional<std::string> previous;
    ClientResult result;
    std::vector<Vector> expected;
    const char* notice;
  } cases[] = {
      {std::nullopt, {"Acme", std::nullopt}, {{"client", "save", "--", "Acme"}}, "Client created"},
      {"Acme", {"Acme Ltd", std::nullopt}, {{"client", "save", "--previous=Acme", "--", "Acme Ltd"}}, "Client renamed"},
      {"Acme", {"Acme", "/icons/acme.png"}, {{"appearance", "--client=Acme", "--icon=/icons/acme.png"}},
       "Client updated"},
      {"Acme", {"Acme", std::nullopt}, {}, "Client updated"},
      {"Acme", {"acme", ""},
       {{"client", "save", "--previous=Acme", "--", "acme"}, {"appearance", "--client=acme", "--icon="}},
       "Client renamed"},
  };
  for (const auto& test : cases) {
    const Save save = client({test.previous}, test.result);
    EXPECT_EQ(vectors(save), test.expected) << test.result.name;
    EXPECT_EQ(save.notice, test.notice) << test.result.name;
    EXPECT_EQ(save.busy, "Saving client…");
    EXPECT_EQ(save.page, Page::client(test.result.name));
  }
}

TEST(EditorCommands, BillingSaveRunsTheEditorsVectorUnchanged) {
  const Vector built{"billing", "set", "--client=Acme", "--human-rate=90"};
  const Save save = billing(built);
  EXPECT_EQ(vectors(save), (std::vector<Vector>{built}));
  EXPECT_EQ(save.busy, "Saving billing rates…");
  EXPECT_EQ(save.notice, "Billing rates saved");
}

// The grammar itself reads the vectors: names and texts that look like
// options arrive as the values the user typed.
TEST(EditorCommands, TheGrammarReadsUserTextAsValues) {
  const Snapshot shown = shownWeek();
  const Project dash{.name = "-Dash", .kind = "billable"};
  const Activity dashed{.provider = "codex", .folder = "-f", .branch = "--save-folder"};
  const struct {
    Vector arguments;
    std::vector<std::pair<std::string, std::string>> texts;
  } cases[] = {
      {vectors(project({}, {"-Dash", "-C", "billable", "--x", "-"}, &shown))[0],
       {{"name", "-Dash"}, {"client", "-C"}, {"folder", "--x"}, {"kind", "billable"}}},
      {vectors(project({}, {"-Dash", "", "billable", std::nullopt, "-"}, &shown))[1],
       {{"project", "-Dash"}, {"color", "-"}}},
      {vectors(project({}, {"-Dash", "", "billable", "/w", std::nullopt}, &shown))[1], {{"project", "-Dash"}}},
      {vectors(entry({dash, true}, {"12.50", "--reimburse", "-5 % off", false}))[0],
       {{"project", "-Dash"}, {"description", "--reimburse"}, {"task", "-5 % off"}, {"amount", "12.50"}}},
      {vectors(entry({dash, false}, {"90", "reviewing", "--task", true}))[0],
       {{"project", "-Dash"}, {"minutes", "90"}, {"task", "--task"}}},
      {assignment(dashed, "-Dash", shown, false),
       {{"target", "-Dash"}, {"folder", "-f"}, {"branch", "--save-folder"}, {"start", "2025-06-02"}}},
      {vectors(client({"-Old"}, {"-New", ""}))[0], {{"name", "-New"}, {"previous", "-Old"}}},
      {vectors(client({"-Old"}, {"-New", ""}))[1], {{"client", "-New"}, {"icon", ""}}},
  };
  const CLI::Environment environment{{"PENDREL_DB", "/tmp/unused.sqlite3"}};
  for (const auto& test : cases) {
    const auto parsed = CLI::parse(test.arguments, environment);
    ASSERT_TRUE(parsed.has_value()) << test.arguments[0];
    for (const auto& [key, value] : test.texts) {
      EXPECT_EQ(parsed->params[key].stringValue(), value) << test.arguments[0] << " " << key;
    }
  }
  const auto expense = CLI::parse(vectors(entry({dash, true}, {"1", "--reimburse", "", false}))[0], environment);
  ASSERT_TRUE(expense.has_value());
  EXPECT_FALSE(expense->params["reimbursable"].isTruthy());
  const auto reimbursed = CLI::parse(vectors(entry({dash, true}, {"1", "Fee", "", true}))[0], environment);
  ASSERT_TRUE(reimbursed.has_value());
  EXPECT_TRUE(reimbursed->params["reimbursable"].isTruthy());
  const auto assigned = CLI::parse(assignment(dashed, "-Dash", shown, false), environment);
  ASSERT_TRUE(assigned.has_value());
  EXPECT_FALSE(assigned->params["save_folder"].isTruthy());
}

}  // namespace
}  // namespace pendrel::EditorCommands
