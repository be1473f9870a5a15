// The folder list's values and texts, the folder commands and the notice of an add.
#include "app/navigation/project_folders.h"

#include <gtest/gtest.h>

#include "tests/app/project_fixture.h"

namespace pendrel {
namespace {

using test::project;
using Part = ProjectFolders::RepositoryPart;

TEST(ProjectFolders, SourcesFallBackToThePlainFolders) {
  Project site = project("Site", "Acme");
  site.folders = {"/w/site", "/w/api"};
  const auto plain = ProjectFolders::sources(site);
  ASSERT_EQ(plain.size(), 2u);
  EXPECT_EQ(plain[1].path, "/w/api");
  EXPECT_EQ(plain[1].repo, std::nullopt);
  site.folderSources = std::vector<FolderSource>{{"/w/site", "acme/site"}};
  EXPECT_EQ(ProjectFolders::sources(site).size(), 1u);
  EXPECT_EQ(ProjectFolders::sources(site)[0].repo, "acme/site");
}

TEST(ProjectFolders, TheExplanationNamesTheClientFirst) {
  Project site = project("Site", "Acme");
  EXPECT_EQ(ProjectFolders::explanation(site),
            "Add the folders you work in for Acme \u203A Site. Agent work in them and their worktrees is matched to "
            "this project automatically.");
  site.folders = {"/w/site"};
  EXPECT_EQ(ProjectFolders::explanation(site), "Agent work in these folders and their worktrees goes to Acme \u203A Site.");
  EXPECT_EQ(ProjectFolders::explanation(project("Notes", std::nullopt)).substr(0, 37),
            "Add the folders you work in for Notes");
}

TEST(ProjectFolders, AFolderRepositoryIsComparedIgnoringCase) {
  Project site = project("Site", "Acme");
  EXPECT_EQ(ProjectFolders::repositoryPart({"/w", std::nullopt}, site), Part::none);
  EXPECT_EQ(ProjectFolders::repositoryPart({"/w", "acme/site"}, site), Part::offer);
  EXPECT_EQ(ProjectFolders::gitHubTitle(site), "GitHub");
  EXPECT_EQ(ProjectFolders::gitHubButton(site), "Link repository\u2026");
  site.githubRepo = "Acme/Site";
  EXPECT_EQ(ProjectFolders::repositoryPart({"/w", "acme/site"}, site), Part::linked);
  EXPECT_EQ(ProjectFolders::repositoryPart({"/w", "acme/other"}, site), Part::other);
  EXPECT_EQ(ProjectFolders::gitHubTitle(site), "Acme/Site");
  EXPECT_EQ(ProjectFolders::gitHubButton(site), "Manage\u2026");
}

TEST(ProjectFolders, CommandsKeepNamesAndPathsAfterTheEndOfOptions) {
  EXPECT_EQ(ProjectFolders::mapCommand("-Site", "/w/-x"),
            (std::vector<std::string>{"project", "map", "--", "-Site", "/w/-x"}));
  EXPECT_EQ(ProjectFolders::unmapCommand("Site", "/w/site"),
            (std::vector<std::string>{"project", "unmap", "--", "Site", "/w/site"}));
  EXPECT_EQ(ProjectFolders::autolinkCommand("-Site"),
            (std::vector<std::string>{"github", "autolink", "--project=-Site"}));
}

TEST(ProjectFolders, TheNoticeCountsTheFoldersAndNamesANewLink) {
  Project before = project("Site", "Acme");
  Project after = before;
  EXPECT_EQ(ProjectFolders::addedNotice(1, before, {after}), "Folder added");
  EXPECT_EQ(ProjectFolders::addedNotice(3, before, {after}), "3 folders added");
  after.githubRepo = "acme/site";
  EXPECT_EQ(ProjectFolders::addedNotice(3, before, {project("App", "Acme"), after}),
            "3 folders added, linked to acme/site");
  // A project already linked names nothing new.
  before.githubRepo = "acme/old";
  EXPECT_EQ(ProjectFolders::addedNotice(1, before, {after}), "Folder added");
}

}  // namespace
}  // namespace pendrel
