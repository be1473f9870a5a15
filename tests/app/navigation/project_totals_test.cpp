// Client names, project totals and the texts of the Clients and Projects tables.
#include "app/navigation/project_totals.h"

#include <gtest/gtest.h>

#include "app/model/core/snapshot.h"
#include "app/navigation/client_names.h"
#include "tests/app/project_fixture.h"

namespace pendrel {
namespace {

using test::project;

Summary summary(std::string hours, std::optional<std::string> usd, std::int64_t tokens = 0) {
  Summary out;
  out.humanHours = std::move(hours);
  out.apiEquivalentUsd = std::move(usd);
  if (tokens > 0) out.agents["codex"].tokens.input = tokens;
  return out;
}

TEST(ClientNames, JoinsTheListAndTheProjectsSortedWithCaseIgnored) {
  Snapshot snapshot;
  snapshot.clients = {"gamma", "beta", "Alpha"};
  // A client named only by a project counts; a name listed twice once.
  snapshot.projects = {project("Site", "Zeta"), project("App", "beta"), project("Tools", std::nullopt)};
  EXPECT_EQ(clientNames(snapshot), (std::vector<std::string>{"Alpha", "beta", "gamma", "Zeta"}));
  EXPECT_TRUE(clientNames(Snapshot{}).empty());
}

TEST(ProjectTotals, SumsTheProjectsSummariesAndKeepsWhetherAnyHadAnAPIValue) {
  Snapshot snapshot;
  snapshot.projectTotals["A"] = summary("1.5", "0.50", 1000);
  snapshot.projectTotals["B"] = summary("not hours", "0.25", 500);
  snapshot.projectTotals["C"] = summary("0.5", std::nullopt);
  snapshot.projectTotals["D"] = summary("0", "cheap");
  const std::vector<Project> all = {project("A", "Acme"), project("B", "Acme"), project("C", "Acme"),
                                    project("Missing", "Acme")};
  const Totals sum = totals(all, snapshot);
  EXPECT_DOUBLE_EQ(sum.hours, 2.0);
  EXPECT_EQ(sum.tokens, 1500);
  EXPECT_DOUBLE_EQ(sum.apiUSD, 0.75);
  EXPECT_TRUE(sum.hasAPIUSD);
  EXPECT_EQ(totalsCells(sum, "en_US").api, "$0.75");
  EXPECT_EQ(totalsCells(sum, "en_US").time, "2 h");
  EXPECT_EQ(totalsCells(sum, "en_US").tokens, "1.5K");

  // An unreadable value does not make the column show an amount.
  EXPECT_FALSE(totals({project("C", "Acme"), project("D", "Acme")}, snapshot).hasAPIUSD);
  const TotalsCells none = totalsCells(totals({project("Missing", "Acme")}, snapshot), "en_US");
  EXPECT_EQ(none.time, "\u2014");
  EXPECT_EQ(none.tokens, "\u2014");
  EXPECT_EQ(none.api, "\u2014");
}

TEST(ProjectTotals, CellsFollowTheDisplayRules) {
  struct Case {
    Totals totals;
    std::string time, tokens, api;
  };
  const Case cases[] = {
      {{0, 0, 0, true}, "\u2014", "\u2014", "$0.00"},
      {{0.004, 999, 1.005, true}, "< 1 min", "999", "$1.00"},
      {{1.5, 2'000'000, 12.3456, true}, "1 h 30 min", "2M", "$12.35"},
      {{2, 1, 0, false}, "2 h", "1", "\u2014"},
  };
  for (const Case& c : cases) {
    const TotalsCells cells = totalsCells(c.totals, "en_US");
    EXPECT_EQ(cells.time, c.time);
    EXPECT_EQ(cells.tokens, c.tokens);
    EXPECT_EQ(cells.api, c.api);
  }
}

TEST(ProjectTotals, ReadsOnlyWholeNumberTexts) {
  EXPECT_EQ(readDouble("1.5"), 1.5);
  EXPECT_EQ(readDouble("+2"), 2.0);
  EXPECT_EQ(readDouble("-0.25"), -0.25);
  EXPECT_EQ(readDouble("1e3"), 1000.0);
  for (const char* text : {"", "+", "+-1", "1.5h", " 1", "1 ", "abc"}) EXPECT_EQ(readDouble(text), std::nullopt) << text;
}

TEST(ProjectTotals, RowTexts) {
  EXPECT_EQ(clientSubtitle(0, false), "No projects yet");
  EXPECT_EQ(clientSubtitle(1, false), "1 project");
  EXPECT_EQ(clientSubtitle(1200, false), "1200 projects");
  EXPECT_EQ(clientSubtitle(0, true), "Your own work \u00B7 No projects yet");

  Project site = project("Site", "Acme");
  EXPECT_EQ(projectSubtitle(site), "Client work");
  site.githubRepo = "acme/site";
  EXPECT_EQ(projectSubtitle(site), "Client work \u00B7 acme/site");
  EXPECT_EQ(projectSubtitle(project("Notes", std::nullopt, "personal")), "Personal");

  EXPECT_EQ(noClientLinkText(1), "1 internal or personal project has no client");
  EXPECT_EQ(noClientLinkText(2), "2 internal or personal projects have no client");
}

TEST(ProjectTotals, ClientProjectsMatchTheNameExactly) {
  Snapshot snapshot;
  snapshot.projects = {project("A", "Acme"), project("B", "acme"), project("C", std::nullopt), project("D", "Acme")};
  std::vector<std::string> names;
  for (const Project& p : clientProjects(snapshot, "Acme")) names.push_back(p.name);
  EXPECT_EQ(names, (std::vector<std::string>{"A", "D"}));
  EXPECT_EQ(projectsWithoutClient(snapshot), 1u);
}

}  // namespace
}  // namespace pendrel
