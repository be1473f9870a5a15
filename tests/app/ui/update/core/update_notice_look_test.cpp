// The notice's icon, title, tooltip and accessible name for each state, and its whole percentages.
#include <gtest/gtest.h>

#include "app/ui/update/core/update_notice_look.h"

namespace pendrel {
namespace {

using Icon = UpdateNoticeLook::Icon;

TEST(UpdateNoticeLookTest, EachStateHasItsIconTitleAndTooltip) {
  const std::string downloading = "Downloading Quillfen 1.2.0. Click to see what's new.";
  struct Case {
    InstallState state;
    Icon icon;
    std::string title;
    std::string tooltip;
  };
  const Case cases[] = {
      {InstallState::downloading(0.374), Icon::progress, "Downloading 37%", downloading},
      {InstallState::downloading(0.999), Icon::progress, "Downloading 99%", downloading},
      {InstallState::downloading(0.29), Icon::progress, "Downloading 28%", downloading},
      {InstallState::downloading(0), Icon::spinner, "Getting update\u2026", downloading},
      {InstallState::downloading(-0.1), Icon::spinner, "Getting update\u2026", downloading},
      {InstallState::preparing(), Icon::spinner, "Getting update\u2026", downloading},
      {InstallState::ready("/apps/.Quillfen-update/1.2.0/Quillfen"), Icon::restart, "Restart to Update",
       "Quillfen 1.2.0 is ready. Click to quit, update and reopen Quillfen."},
      {InstallState::idle(), Icon::available, "Update available",
       "Quillfen 1.2.0 is available. Click to see what's new and install it."},
      {InstallState::failed("The download failed. The request timed out."), Icon::available, "Update available",
       "Quillfen 1.2.0 is available. Click to see what's new and install it."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.title);
    const UpdateNoticeLook look = UpdateNoticeLook::of(c.state, "1.2.0");
    EXPECT_EQ(look.icon, c.icon);
    EXPECT_EQ(look.title, c.title);
    EXPECT_EQ(look.tooltip, c.tooltip);
    EXPECT_EQ(look.accessibleName, c.title + ": Quillfen 1.2.0");
  }
  EXPECT_DOUBLE_EQ(UpdateNoticeLook::of(InstallState::downloading(0.374), "1.2.0").fraction, 0.374);
}

TEST(UpdateNoticeLookTest, PercentagesDropTheFractionalPart) {
  const std::pair<double, int> cases[] = {{0.374, 37}, {0.999, 99}, {0.29, 28}, {0.01, 1}, {0.5, 50}, {0.0001, 0}};
  for (const auto& [fraction, percent] : cases) EXPECT_EQ(UpdateNoticeLook::percent(fraction), percent) << fraction;
}

}  // namespace
}  // namespace pendrel
