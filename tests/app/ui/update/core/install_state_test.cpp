// Progress reports move a download on and leave every other state as it is.
#include <gtest/gtest.h>

#include "app/ui/update/core/install_state.h"

namespace pendrel {
namespace {

TEST(InstallStateTest, ProgressMovesOnlyADownload) {
  struct Case {
    InstallState from;
    double reported;
    InstallState to;
  };
  const Case cases[] = {
      {InstallState::downloading(0), 0.25, InstallState::downloading(0.25)},
      {InstallState::downloading(0.5), 0.999, InstallState::downloading(0.999)},
      {InstallState::downloading(0.5), 1.0, InstallState::preparing()},
      {InstallState::downloading(0.5), 1.5, InstallState::preparing()},
      {InstallState::preparing(), 0.5, InstallState::preparing()},
      {InstallState::ready("/apps/.Quillfen-update/1.2/Quillfen"), 0.5,
       InstallState::ready("/apps/.Quillfen-update/1.2/Quillfen")},
      {InstallState::idle(), 0.5, InstallState::idle()},
      {InstallState::failed("The download failed."), 0.5, InstallState::failed("The download failed.")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << int(c.from.kind) << " at " << c.reported);
    EXPECT_EQ(c.from.afterProgress(c.reported), c.to);
  }
}

TEST(InstallStateTest, StatesAreEqualByCaseAndPayload) {
  EXPECT_EQ(InstallState::downloading(0.5), InstallState::downloading(0.5));
  EXPECT_NE(InstallState::downloading(0.5), InstallState::downloading(0.25));
  EXPECT_NE(InstallState::ready("/a"), InstallState::ready("/b"));
  EXPECT_NE(InstallState::failed("x"), InstallState::failed("y"));
  EXPECT_NE(InstallState::downloading(0), InstallState::idle());
  EXPECT_NE(InstallState::preparing(), InstallState::idle());
}

}  // namespace
}  // namespace pendrel
