#include "app/ui/editors/core/quick_project_model.h"

#include <gtest/gtest.h>

namespace pendrel {
namespace {

using Words = std::vector<std::string>;

TEST(QuickProjectModel, ClientWorkNeedsAClientAndEveryKindAName) {
  struct Case {
    const char* name;
    const char* kind;
    const char* client;
    bool canSave;
  };
  const Case cases[] = {
      {"Website", "billable", "Harbour", true},
      {"Website", "billable", "", false},
      {"Website", "billable", "   ", false},
      {"  ", "internal", "", false},
      {"Reading", "internal", "", true},
      {"Reading", "personal", " ", true},
      {"", "billable", "Harbour", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.name << "|" << c.kind << "|" << c.client);
    QuickProjectModel model;
    model.name = c.name;
    model.kind = c.kind;
    model.client = c.client;
    EXPECT_EQ(model.canSave(), c.canSave);
    EXPECT_EQ(model.clientNote().has_value(), std::string(c.kind) != "billable");
  }
  EXPECT_EQ(QuickProjectModel().kind, "billable");
  EXPECT_EQ(QuickProjectModel::kinds().front(), (std::pair<std::string, std::string>{"billable", "Client work"}));
}

TEST(QuickProjectModel, APressRunsEightOrSevenWordsAndReportsTheTrimmedProject) {
  struct Case {
    const char* name;
    const char* kind;
    const char* client;
    Words arguments;
    std::optional<std::string> client_;
  };
  const Case cases[] = {
      {"Website", "billable", "Harbour",
       {"project", "add", "--kind", "billable", "--new-only", "--client=Harbour", "--", "Website"}, "Harbour"},
      {"Reading", "personal", "", {"project", "add", "--kind", "personal", "--new-only", "--", "Reading"}, std::nullopt},
      {"  Blog \n", "internal", " Acme Ltd ",
       {"project", "add", "--kind", "internal", "--new-only", "--client=Acme Ltd", "--", "Blog"}, "Acme Ltd"},
      {"-Dash", "personal", "", {"project", "add", "--kind", "personal", "--new-only", "--", "-Dash"}, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QuickProjectModel model;
    model.name = c.name;
    model.kind = c.kind;
    model.client = c.client;
    model.error = "A project with this name already exists";
    const QuickProjectModel::Save save = model.start();
    EXPECT_EQ(save.arguments, c.arguments);
    EXPECT_EQ(save.project.name, c.arguments.back());
    EXPECT_EQ(save.project.client, c.client_);
    EXPECT_EQ(save.project.kind, c.kind);
    EXPECT_TRUE(save.project.folders.empty());
    EXPECT_FALSE(save.project.githubRepo);
    ASSERT_TRUE(save.project.folderSources);
    EXPECT_TRUE(save.project.folderSources->empty());
    // The press clears the last failure and the typed values stay as typed.
    EXPECT_TRUE(model.saving);
    EXPECT_FALSE(model.error);
    EXPECT_EQ(model.primaryTitle(), "Saving\u2026");
    EXPECT_EQ(model.name, c.name);
  }
}

TEST(QuickProjectModel, AFailureShowsItsMessageAndEndsTheSaving) {
  QuickProjectModel model;
  model.name = "Site";
  model.kind = "internal";
  model.start();
  model.failed("A project with this name already exists");
  EXPECT_FALSE(model.saving);
  EXPECT_EQ(model.error, "A project with this name already exists");
  EXPECT_EQ(model.primaryTitle(), "Create project");
  EXPECT_EQ(model.name, "Site");
  model.start();
  model.finished();
  EXPECT_FALSE(model.saving);
  EXPECT_FALSE(model.error);
}

}  // namespace
}  // namespace pendrel
