// The sidebar's groups of a snapshot's projects: order, titles, ids and what falls out.
#include "app/navigation/project_groups.h"

#include <gtest/gtest.h>

#include "app/model/core/snapshot.h"
#include "tests/app/project_fixture.h"

namespace pendrel {
namespace {

using test::project;

// Each group as its id followed by its project names.
std::vector<std::vector<std::string>> outline(const std::vector<ProjectGroup>& groups) {
  std::vector<std::vector<std::string>> out;
  for (const ProjectGroup& group : groups) {
    std::vector<std::string> line{group.id()};
    for (const Project& p : group.projects) line.push_back(p.name);
    out.push_back(std::move(line));
  }
  return out;
}

TEST(ProjectGroups, GroupsClientsByNameThenKindsInTheirOrder) {
  struct Case {
    const char* what;
    std::vector<std::string> clients;
    std::vector<Project> projects;
    std::vector<std::vector<std::string>> expected;
  };
  const Case cases[] = {
      {"nothing", {}, {}, {}},
      {"names sorted with case ignored",
       {"beta", "Alpha", "alpha2"},
       {},
       {{"client:Alpha"}, {"client:alpha2"}, {"client:beta"}}},
      {"a client only a project names, projects in snapshot order",
       {"Acme"},
       {project("Site", "Zeta"), project("App", "Acme"), project("Api", "Zeta")},
       {{"client:Acme", "App"}, {"client:Zeta", "Site", "Api"}}},
      {"a client named twice counts once",
       {"Acme", "Acme"},
       {project("App", "Acme")},
       {{"client:Acme", "App"}}},
      {"kinds after clients, only those present, matched exactly",
       {"Beta"},
       {project("Diary", std::nullopt, "personal"), project("Web", std::nullopt, "billable"),
        project("Odd", std::nullopt, "Internal"), project("Misc", std::nullopt, "other"),
        project("Blog", std::nullopt, "personal")},
       {{"client:Beta"}, {"kind:Client work", "Web"}, {"kind:Personal", "Diary", "Blog"}}},
      {"a client's project stays under the client whatever its kind",
       {},
       {project("Tools", "Internal", "internal"), project("Ops", std::nullopt, "internal")},
       {{"client:Internal", "Tools"}, {"kind:Internal", "Ops"}}},
  };
  for (const Case& c : cases) {
    Snapshot snapshot;
    snapshot.clients = c.clients;
    snapshot.projects = c.projects;
    EXPECT_EQ(outline(projectGroups(snapshot)), c.expected) << c.what;
  }
}

TEST(ProjectGroups, TitlesAreTheClientOrTheCategory) {
  Snapshot snapshot;
  snapshot.clients = {"Internal"};
  snapshot.projects = {project("Ops", std::nullopt, "internal")};
  const auto groups = projectGroups(snapshot);
  ASSERT_EQ(groups.size(), 2u);
  EXPECT_EQ(groups[0].title, "Internal");
  EXPECT_EQ(groups[0].client, "Internal");
  EXPECT_EQ(groups[1].title, "Internal");
  EXPECT_EQ(groups[1].client, std::nullopt);
  // Same title, different ids: each collapses on its own.
  EXPECT_NE(groups[0].id(), groups[1].id());
}

}  // namespace
}  // namespace pendrel
