// The update checker's alerts: their texts in reading order and their buttons.
#include <gtest/gtest.h>

#include "app/ui/update/core/update_alerts.h"

namespace pendrel {
namespace {

const std::string closing = " Your ledger and settings stay as they are.";

UpdateAlerts::Offer offer() {
  UpdateAlerts::Offer made;
  made.version = "1.2.0";
  made.installed = "1.0.0";
  made.installable = true;
  return made;
}

TEST(UpdateAlertsTest, TheUpdateAlertTakesTheManualOrTheAutomaticForm) {
  struct Case {
    const char* name;
    UpdateAlerts::Offer offer;
    std::string informative;
    std::vector<std::string> buttons;
  };
  const auto with = [](auto change) {
    UpdateAlerts::Offer made = offer();
    change(made);
    return made;
  };
  const std::string automatic = "\n\nQuillfen will quit, update itself and open again." + closing;
  const std::string manual = "\n\nDownload it and unpack it in place of this copy." + closing;
  const Case cases[] = {
      {"installable", offer(), "You have 1.0.0." + automatic, {"Install and Restart", "Later"}},
      {"staged", with([](auto& o) { o.ready = true; }), "You have 1.0.0." + automatic, {"Restart to Update", "Later"}},
      {"notes", with([](auto& o) { o.notes = "Faster reports."; }), "You have 1.0.0.\n\nFaster reports." + automatic,
       {"Install and Restart", "Later"}},
      {"empty notes", with([](auto& o) { o.notes = ""; }), "You have 1.0.0." + automatic,
       {"Install and Restart", "Later"}},
      {"after a failure", with([](auto& o) { o.lastFailure = "The download failed. The request timed out."; }),
       "You have 1.0.0.\n\nThe last attempt failed: The download failed. The request timed out." + automatic,
       {"Install and Restart", "Later"}},
      {"a copy that cannot replace itself",
       with([](auto& o) {
         o.notes = "Faster reports.";
         o.problem = "This copy isn't signed for automatic updates.";
         o.lastFailure = "ignored in this form";
       }),
       "You have 1.0.0.\n\nFaster reports.\n\nThis copy isn't signed for automatic updates." + manual,
       {"Download", "Later"}},
      {"nothing installable", with([](auto& o) { o.installable = false; }), "You have 1.0.0." + manual,
       {"Download", "Later"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const UpdateAlert alert = UpdateAlerts::update(c.offer);
    EXPECT_EQ(alert.message, "Quillfen 1.2.0 is available");
    EXPECT_EQ(alert.informative, c.informative);
    EXPECT_EQ(alert.buttons, c.buttons);
    EXPECT_EQ(UpdateAlerts::isManual(c.offer), c.buttons.front() == "Download");
  }
}

TEST(UpdateAlertsTest, TheOtherAlertsSayWhatHappened) {
  const std::pair<UpdateAlert, UpdateAlert> cases[] = {
      {UpdateAlerts::upToDate("1.0.0"), {"Quillfen is up to date", "You have the newest version, 1.0.0.", {}}},
      {UpdateAlerts::checkFailed("The update server answered 404."),
       {"Quillfen couldn't check for updates",
        "The update server answered 404. Check your internet connection and try again.",
        {}}},
      {UpdateAlerts::stillChecking(),
       {"Quillfen is checking for updates", "You'll see the result as soon as the check ends.", {}}},
      {UpdateAlerts::updateFailed("The download failed. The request timed out."),
       {"Quillfen couldn't update itself",
        "The download failed. The request timed out.\n\nYou can download the new version and install it by hand "
        "instead.",
        {"Download", "Cancel"}}},
      {UpdateAlerts::swapFailed("The update couldn't be installed. The prepared copy of version 1.2.0 is gone."),
       {"Quillfen couldn't update itself",
        "The update couldn't be installed. The prepared copy of version 1.2.0 is gone.",
        {}}},
  };
  for (const auto& [made, expected] : cases) EXPECT_EQ(made, expected);
}

}  // namespace
}  // namespace pendrel
