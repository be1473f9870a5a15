#include "app/ui/editors/core/project_editor_model.h"

#include <gtest/gtest.h>

namespace pendrel {
namespace {

using Inputs = ProjectEditorModel::Inputs;

Project project(std::string name, std::optional<std::string> client, std::string kind) {
  Project made;
  made.name = std::move(name);
  made.client = std::move(client);
  made.kind = std::move(kind);
  return made;
}

const auto byText = [](const std::string& a, const std::string& b) { return a < b; };

TEST(ProjectEditorModel, SeedsFromTheInputsThenBringsTheKindInLineWithTheClient) {
  struct Case {
    const char* what;
    Inputs inputs;
    std::string client;
    std::string kind;
    std::string name;
  };
  const Case cases[] = {
      {"no clients", {std::nullopt, std::nullopt, {}, std::nullopt, "Me"}, ProjectEditorModel::newClient, "billable", ""},
      {"first other client", {std::nullopt, std::nullopt, {"Me", "Zeta", "Acme"}, std::nullopt, "Me"}, "Zeta", "billable", ""},
      {"only the own client", {std::nullopt, std::nullopt, {"Me"}, std::nullopt, "Me"}, ProjectEditorModel::newClient, "billable", ""},
      {"chosen own client", {std::nullopt, std::nullopt, {"Acme"}, "Me", "Me"}, "Me", "internal", ""},
      {"chosen client", {std::nullopt, std::nullopt, {}, "Acme", "Me"}, "Acme", "billable", ""},
      {"empty chosen client", {std::nullopt, std::nullopt, {"Acme"}, "", "Me"}, "Me", "internal", ""},
      {"existing personal of Acme", {std::nullopt, project("Site", "Acme", "personal"), {}, std::nullopt, "Me"}, "Acme", "billable", "Site"},
      {"existing billable own work", {std::nullopt, project("Notes", "Me", "billable"), {}, std::nullopt, "Me"}, "Me", "internal", "Notes"},
      {"existing personal own work", {std::nullopt, project("Diary", "Me", "personal"), {}, std::nullopt, "Me"}, "Me", "personal", "Diary"},
      {"existing without client", {std::nullopt, project("Loose", std::nullopt, "billable"), {}, std::nullopt, "Me"}, "Me", "internal", "Loose"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const ProjectEditorModel model(c.inputs, std::nullopt);
    EXPECT_EQ(model.client(), c.client);
    EXPECT_EQ(model.kind, c.kind);
    EXPECT_EQ(model.name, c.name);
  }
  EXPECT_EQ(ProjectEditorModel::newClient.size(), 11u);
  EXPECT_EQ(ProjectEditorModel::newClient[0], '\x01');
}

TEST(ProjectEditorModel, ClientChangesSetTheKindAndCanSaveNeedsANameAndForClientWorkAClient) {
  ProjectEditorModel model({std::nullopt, std::nullopt, {}, std::nullopt, "Me"}, std::nullopt);
  EXPECT_TRUE(model.showsNewClientName());
  EXPECT_FALSE(model.canSave());
  model.name = "  Site ";
  EXPECT_FALSE(model.canSave());
  model.newClientName = "  Harbour ";
  EXPECT_TRUE(model.canSave());
  EXPECT_EQ(model.chosenClient(), "Harbour");
  EXPECT_EQ(model.title(), "Site");

  model.setClient("Me");
  EXPECT_TRUE(model.showsKind());
  EXPECT_EQ(model.kind, "internal");
  model.kind = "personal";
  model.setClient("Acme");
  EXPECT_EQ(model.kind, "billable");
  model.setClient("Me");
  EXPECT_EQ(model.kind, "internal");
  EXPECT_TRUE(model.canSave());
  EXPECT_EQ(model.result().client, "Me");

  model.name = "   ";
  EXPECT_FALSE(model.canSave());
  EXPECT_EQ(model.title(), "New project");
}

TEST(ProjectEditorModel, TheMenuListsEveryClientOnceSortedWithTheOwnWorkMarkedThenNewClient) {
  const ProjectEditorModel model({std::nullopt, std::nullopt, {"beta", "Acme", "Me", "Acme"}, std::nullopt, "Me"},
                                 std::nullopt);
  const auto caseless = [](std::string a, std::string b) {
    for (auto* text : {&a, &b}) {
      for (char& c : *text) c = char(std::tolower(static_cast<unsigned char>(c)));
    }
    return a < b;
  };
  const auto groups = model.clientMenu(caseless);
  ASSERT_EQ(groups.size(), 2u);
  EXPECT_EQ(groups[0], (std::vector<ProjectEditorModel::Choice>{
                           {"Acme", "Acme"}, {"beta", "beta"}, {"Me", "Me (your own work)"}}));
  EXPECT_EQ(groups[1], (std::vector<ProjectEditorModel::Choice>{{ProjectEditorModel::newClient, "New client\u2026"}}));
  EXPECT_EQ(model.clientMenu(byText)[0].front().first, "Acme");
}

TEST(ProjectEditorModel, TheColourComesBackOnlyWhenTouchedEmptyForAutomaticAndUpperCase) {
  const Inputs existing{std::nullopt, project("Site", "Acme", "billable"), {"Acme"}, std::nullopt, "Me"};
  {
    // Untouched: nothing, whatever is stored.
    const ProjectEditorModel model(existing, "#123456");
    const auto result = model.result();
    EXPECT_EQ(result.name, "Site");
    EXPECT_EQ(result.client, "Acme");
    EXPECT_EQ(result.folder, std::nullopt);
    EXPECT_EQ(result.color, std::nullopt);
    EXPECT_EQ(model.currentColor(), "#123456");
    for (const std::string& swatch : ProjectEditorModel::swatches()) EXPECT_FALSE(model.swatchSelected(swatch));
  }
  {
    ProjectEditorModel model(existing, "#123456");
    model.useAutomaticColor();
    EXPECT_EQ(model.currentColor(), std::nullopt);
    EXPECT_EQ(model.result().color, "");
  }
  {
    // "Auto" while automatic changes nothing.
    ProjectEditorModel model(existing, std::nullopt);
    model.useAutomaticColor();
    EXPECT_EQ(model.result().color, std::nullopt);
    model.chooseSwatch("#F59E0B");
    EXPECT_TRUE(model.swatchSelected("#F59E0B"));
    EXPECT_EQ(model.currentColor(), std::nullopt);
    EXPECT_EQ(model.result().color, "#F59E0B");
    model.chooseSwatch("#f59e0b");
    EXPECT_EQ(model.result().color, "#F59E0B");
    // A text that does not read keeps the colour.
    model.chooseSwatch("nope");
    EXPECT_EQ(model.result().color, "#F59E0B");
    model.useAutomaticColor();
    EXPECT_EQ(model.result().color, "");
  }
}

TEST(ProjectEditorModel, TheFolderComesBackTrimmedOrNotAtAll) {
  ProjectEditorModel fromActivity({"/w/app", std::nullopt, {"Acme"}, std::nullopt, "Me"}, std::nullopt);
  fromActivity.name = "App";
  EXPECT_FALSE(fromActivity.folderOn());
  EXPECT_EQ(fromActivity.result().folder, std::nullopt);
  fromActivity.setFolderOn(true);
  EXPECT_EQ(fromActivity.result().folder, "/w/app");
  fromActivity.setFolderOn(false);
  EXPECT_EQ(fromActivity.result().folder, std::nullopt);

  ProjectEditorModel typed({std::nullopt, std::nullopt, {"Acme"}, std::nullopt, "Me"}, std::nullopt);
  typed.mappedFolder = "  /w/site \n";
  EXPECT_EQ(typed.result().folder, "/w/site");
  typed.mappedFolder = "   ";
  EXPECT_EQ(typed.result().folder, std::nullopt);
}

TEST(ProjectEditorModel, TheHeaderAndClientGroupFollowTheOpener) {
  const ProjectEditorModel chosen({std::nullopt, std::nullopt, {"Acme"}, "Acme", "Me"}, std::nullopt);
  EXPECT_FALSE(chosen.showsClientGroup());
  EXPECT_EQ(chosen.subtitle(), "in Acme");
  EXPECT_EQ(chosen.primaryTitle(), "Create project");
  const ProjectEditorModel existing({std::nullopt, project("Site", "Acme", "billable"), {}, "Acme", "Me"}, std::nullopt);
  EXPECT_TRUE(existing.showsClientGroup());
  EXPECT_EQ(existing.subtitle(), "Edit project");
  EXPECT_EQ(existing.title(), "Site");
  EXPECT_EQ(existing.primaryTitle(), "Save project");
  const ProjectEditorModel fresh({std::nullopt, std::nullopt, {"Acme"}, std::nullopt, "Me"}, std::nullopt);
  EXPECT_TRUE(fresh.showsClientGroup());
  EXPECT_EQ(fresh.subtitle(), std::nullopt);
}

}  // namespace
}  // namespace pendrel
