#include "app/ui/editors/core/assignment_models.h"

#include <gtest/gtest.h>

namespace pendrel {
namespace {

Activity group(std::optional<std::string> folder, std::optional<std::string> project,
               std::optional<std::string> branch = std::nullopt) {
  Activity activity;
  activity.provider = "codex";
  activity.folder = std::move(folder);
  activity.project = std::move(project);
  activity.branch = std::move(branch);
  activity.entryCount = 1;
  return activity;
}

std::vector<Project> named(std::vector<std::string> names) {
  std::vector<Project> projects;
  for (std::string& name : names) projects.push_back(Project{std::move(name)});
  return projects;
}

TEST(AssignmentModel, AssignsAnotherProjectOrTheSameOneWithItsFolder) {
  struct Case {
    const char* what;
    std::optional<std::string> current;
    std::vector<std::string> projects;
    std::string target;
    bool remember;
    bool canSubmit;
  };
  const Case cases[] = {
      {"unassigned, none chosen", std::nullopt, {"App"}, "", false, false},
      {"unassigned, chosen", std::nullopt, {"App"}, "App", false, true},
      {"same project", "App", {"App", "Site"}, "App", false, false},
      {"same project with folder", "App", {"App", "Site"}, "App", true, true},
      {"another project", "App", {"App", "Site"}, "Site", false, true},
      {"no projects", "App", {}, "App", true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    AssignmentModel model(group("/w/app", c.current), named(c.projects));
    EXPECT_EQ(model.target, c.current.value_or(""));
    model.target = c.target;
    model.remember = c.remember;
    EXPECT_EQ(model.canSubmit(), c.canSubmit);
  }
}

TEST(AssignmentModel, TitleChipsAndFolderOptionFollowTheGroup) {
  const AssignmentModel foldered(group("/w/app/", std::nullopt, "main"), named({"App"}));
  EXPECT_EQ(foldered.title(), "app");
  EXPECT_EQ(foldered.chips("1"), (std::vector<std::string>{"Codex", "main", "1 entries"}));
  EXPECT_TRUE(foldered.showsFolderOption());
  const AssignmentModel loose(group(std::nullopt, std::nullopt), named({"App"}));
  EXPECT_EQ(loose.title(), "Unknown folder");
  EXPECT_EQ(loose.chips("1,234"), (std::vector<std::string>{"Codex", "1,234 entries"}));
  EXPECT_FALSE(loose.showsFolderOption());
}

TEST(RepositoryModel, RefreshesOnlyTheExactLinkedNameAndHandsBackTheTrimmedText) {
  Project linked{"Site"};
  linked.githubRepo = "acme/site";
  struct Case {
    const char* typed;
    const char* primary;
    std::optional<std::string> result;
  };
  const Case cases[] = {
      {"acme/site", "Refresh pull requests", "acme/site"},
      {"  acme/site \n", "Refresh pull requests", "acme/site"},
      {"Acme/site", "Link and refresh", "Acme/site"},
      {"https://github.com/acme/site", "Link and refresh", "https://github.com/acme/site"},
      {"   ", "Link and refresh", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    RepositoryModel model(linked);
    EXPECT_EQ(model.repo, "acme/site");
    model.repo = c.typed;
    EXPECT_EQ(model.primaryTitle(), c.primary);
    EXPECT_EQ(model.result(), c.result);
    EXPECT_EQ(model.canSubmit(), c.result.has_value());
  }
  EXPECT_TRUE(RepositoryModel(linked).showsUnlink());
  EXPECT_EQ(RepositoryModel(linked).unlinkMessage(), "This clears cached pull requests and routing rules for Site.");
  const RepositoryModel unlinked(Project{"Blog"});
  EXPECT_FALSE(unlinked.showsUnlink());
  EXPECT_EQ(unlinked.repo, "");
  EXPECT_EQ(unlinked.primaryTitle(), "Link and refresh");
}

}  // namespace
}  // namespace pendrel
