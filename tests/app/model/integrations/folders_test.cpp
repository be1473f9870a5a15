// Adding and removing a project's folders through the scripted runner: order, failures, notices and the reload.
#include "tests/app/model/integrations/model_fixture.h"

namespace pendrel {
namespace {

using Vectors = std::vector<std::vector<std::string>>;

class Folders : public test::ModelFixture {
 protected:
  // The fixture's snapshot links "Website" to acme/site; the captured project had no repository yet.
  Project website() const {
    Project project;
    project.name = "Website";
    project.client = "Acme";
    project.kind = "billable";
    return project;
  }
};

TEST_F(Folders, EveryFolderIsMappedInOrderThenLinkedAndReloaded) {
  showSnapshot();
  runner.calls.clear();
  const int builds = snapshotCommand.calls();
  model->addFolders(website(), {"/w/site", "-w/odd path", "/w/api"});
  EXPECT_EQ(model->busy(), "Adding folders\u2026");
  settle();
  EXPECT_EQ(runner.vectors(), (Vectors{{"project", "map", "--", "Website", "/w/site"},
                                       {"project", "map", "--", "Website", "-w/odd path"},
                                       {"project", "map", "--", "Website", "/w/api"},
                                       {"github", "autolink", "--project=Website"}}));
  EXPECT_EQ(snapshotCommand.calls(), builds + 1);
  EXPECT_EQ(model->error(), std::nullopt);
  EXPECT_EQ(model->notice(), "3 folders added, linked to acme/site");
}

TEST_F(Folders, AFailedMapStopsTheAddAndTheFoldersBeforeStayMappedAndShow) {
  showSnapshot();
  runner.calls.clear();
  runner.fail({"project", "map", "--", "Website", "/w/api"}, "Folder not found: /w/api");
  const int builds = snapshotCommand.calls();
  model->addFolders(website(), {"/w/site", "/w/api", "/w/docs"});
  settle();
  EXPECT_EQ(runner.vectors(), (Vectors{{"project", "map", "--", "Website", "/w/site"},
                                       {"project", "map", "--", "Website", "/w/api"}}));
  EXPECT_EQ(model->error(), "Folder not found: /w/api");
  EXPECT_EQ(model->notice(), std::nullopt);
  // The first folder is in the ledger: the period is rebuilt to show it.
  EXPECT_EQ(snapshotCommand.calls(), builds + 1);

  // Failing on the first folder, the add changed nothing and rebuilds nothing.
  model->setError(std::nullopt);
  runner.calls.clear();
  model->addFolders(website(), {"/w/api", "/w/site"});
  settle();
  EXPECT_EQ(runner.vectors(), (Vectors{{"project", "map", "--", "Website", "/w/api"}}));
  EXPECT_EQ(model->error(), "Folder not found: /w/api");
  EXPECT_EQ(snapshotCommand.calls(), builds + 1);
}

TEST_F(Folders, AFailedAutolinkIsIgnoredAndNewLinksAreLoadedAfterwards) {
  showSnapshot();
  runner.calls.clear();
  runner.fail({"github", "autolink"}, "gh: command not found");
  Project linked = website();
  linked.githubRepo = "acme/site";
  model->addFolders(linked, {"/w/site"});
  settle();
  EXPECT_EQ(model->error(), std::nullopt);
  EXPECT_EQ(model->notice(), "Folder added");

  // A project linked but never refreshed has its pull requests loaded once the add is over, failed or not.
  snapshotCommand.answer([](int call, const std::vector<std::string>& arguments) -> std::optional<std::string> {
    JSON document = JSON::parse(test::fullSnapshotText());
    test::at(document, "start") = arguments.at(5);
    test::at(document, "end_exclusive") = arguments.at(7);
    test::at(document, "timezone") = TimeZone::current().identifier();
    test::at(document, "unassigned_focus_millis") = call;
    test::at(document, "projects.0.github_refreshed_at") = JSON();
    return document.pythonText();
  });
  showSnapshot();
  runner.calls.clear();
  runner.fail({"project", "map"}, "Folder not found: /w/x");
  model->addFolders(linked, {"/w/x"});
  ASSERT_TRUE(test::processEventsUntil([&] { return runner.ran({"github", "refresh"}); }));
  settle();
  EXPECT_EQ(runner.callsOf({"github", "refresh"})[0].arguments,
            (std::vector<std::string>{"github", "refresh", "--", "Website"}));
  EXPECT_EQ(model->error(), "Folder not found: /w/x");
}

TEST_F(Folders, RemovingUnmapsTheFolderAndReloads) {
  showSnapshot();
  runner.calls.clear();
  const int builds = snapshotCommand.calls();
  model->removeFolder(website(), "-w/site");
  EXPECT_EQ(model->busy(), "Removing folder\u2026");
  settle();
  EXPECT_EQ(runner.vectors(), (Vectors{{"project", "unmap", "--", "Website", "-w/site"}}));
  EXPECT_EQ(snapshotCommand.calls(), builds + 1);
  EXPECT_EQ(model->notice(), "Folder removed");

  runner.fail({"project", "unmap"}, "Folder not mapped");
  model->removeFolder(website(), "/w/none");
  settle();
  EXPECT_EQ(model->error(), "Folder not mapped");
  EXPECT_EQ(model->notice(), std::nullopt);
  EXPECT_EQ(snapshotCommand.calls(), builds + 1);
}

}  // namespace
}  // namespace pendrel
