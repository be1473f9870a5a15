#include "app/navigation/sheet.h"

#include <gtest/gtest.h>

#include "app/navigation/project_group.h"

namespace pendrel {
namespace {

TEST(Sheet, TheIdentityDependsOnTheKindAlone) {
  const Project website{.name = "Website", .kind = "billable"};
  const Project app{.name = "App", .client = "Acme", .kind = "billable"};
  const Activity codex{.provider = "codex", .folder = "/src/app"};
  const struct {
    Sheet sheet;
    std::string_view id;
  } cases[] = {
      {{Sheet::ProjectEditor{}}, "project"},
      {{Sheet::ProjectEditor{codex, app, "Acme"}}, "project"},
      {{Sheet::Assign{codex}}, "assign"},
      {{Sheet::Entry{website, false}}, "entry"},
      {{Sheet::Entry{app, true}}, "entry"},
      {{Sheet::Repository{website}}, "github-repository"},
      {{Sheet::Client{}}, "client"},
      {{Sheet::Client{"Acme"}}, "client"},
      {{Sheet::Billing{BillingEditor::Scope::client, "Acme"}}, "billing"},
      {{Sheet::Billing{BillingEditor::Scope::project, "Website"}}, "billing"},
      {{Sheet::Rule{std::nullopt, "Website"}}, "rule"},
      {{Sheet::Rule{FocusRule{.id = "r1", .field = "app", .keyword = "Figma"}, "App"}}, "rule"},
      {{Sheet::CustomPeriod{{"2026-01-01", "2026-02-01", "Europe/Berlin"}}}, "custom-period"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.sheet.id(), c.id);
}

TEST(ProjectGroup, ClientGroupsAndKindGroupsNeverShareAnId) {
  const ProjectGroup client{"Internal", "Internal", {}};
  const ProjectGroup kind{"Internal", std::nullopt, {}};
  const ProjectGroup renamed{"Acme GmbH", "Acme", {}};
  EXPECT_EQ(client.id(), "client:Internal");
  EXPECT_EQ(kind.id(), "kind:Internal");
  EXPECT_EQ(renamed.id(), "client:Acme");
}

}  // namespace
}  // namespace pendrel
