#include "app/ui/editors/core/client_editor_model.h"

#include <gtest/gtest.h>

namespace pendrel {
namespace {

TEST(ClientEditorModel, SavesANewOrChangedNameOrAnIconChange) {
  struct Case {
    const char* what;
    std::optional<std::string> previous;
    const char* name;
    bool chose;
    bool removed;
    bool canSubmit;
  };
  const Case cases[] = {
      {"new, named", std::nullopt, " Acme ", false, false, true},
      {"new, blank", std::nullopt, "  ", false, false, false},
      {"unchanged", "Acme", "Acme", false, false, false},
      {"trailing space only", "Acme", "Acme ", false, false, false},
      {"renamed", "Acme", "Acme Ltd", false, false, true},
      {"new icon", "Acme", "Acme", true, false, true},
      {"removed", "Acme", "Acme", false, true, true},
      {"blank with icon", "Acme", " ", true, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ClientEditorModel model(c.previous, true);
    model.name = c.name;
    if (c.removed) model.remove();
    if (c.chose) model.chose("/tmp/pendrel-icon-X.png");
    EXPECT_EQ(model.canSubmit(), c.canSubmit);
  }
}

TEST(ClientEditorModel, ANewImageWinsOverARemovalWhichWinsOverTheStoredIcon) {
  ClientEditorModel model("Acme", true);
  EXPECT_EQ(model.name, "Acme");
  EXPECT_EQ(model.title(), "Acme");
  EXPECT_EQ(model.primaryTitle(), "Save");
  EXPECT_TRUE(model.hasIcon());
  EXPECT_EQ(model.result().icon, std::nullopt);

  model.failed("Quillfen could not read that image.");
  model.remove();
  EXPECT_FALSE(model.hasIcon());
  // Removing keeps the last failure.
  EXPECT_EQ(model.problem, "Quillfen could not read that image.");
  EXPECT_EQ(model.result().icon, "");

  model.chose("/tmp/a.png");
  EXPECT_TRUE(model.hasIcon());
  EXPECT_FALSE(model.removed);
  EXPECT_FALSE(model.problem);
  model.chose("/tmp/b.png");
  EXPECT_EQ(model.result().icon, "/tmp/b.png");
  EXPECT_EQ(model.result().name, "Acme");

  const ClientEditorModel fresh(std::nullopt, false);
  EXPECT_FALSE(fresh.hasIcon());
  EXPECT_EQ(fresh.title(), "New client");
  EXPECT_EQ(fresh.subtitle(), "Projects for this client share its billing rates and icon.");
  EXPECT_EQ(fresh.primaryTitle(), "Create client");
  EXPECT_FALSE(ClientEditorModel("Acme", false).hasIcon());
}

}  // namespace
}  // namespace pendrel
