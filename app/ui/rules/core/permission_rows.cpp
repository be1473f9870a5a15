// The permissions panel's rows: window titles, Chrome automation and starting at login.
#include "app/ui/rules/core/permission_rows.h"

namespace pendrel::PermissionRows {

std::vector<Row> rows(const State& state) {
  std::vector<Row> made;
  const bool titles = !state.titlesUnavailable;
  made.push_back({.name = "window-titles",
                  .symbol = "macwindow",
                  .title = titles ? "Window titles: allowed" : "Window titles need an X11 display",
                  .detail = titles ? "Lets rules and automatic name matching read the front window\u2019s title."
                                   : *state.titlesUnavailable,
                  .ok = titles});
  if (state.chromeAccess) {
    const bool allowed = *state.chromeAccess == ChromeTabs::Access::allowed;
    Row chrome{.name = "chrome",
               .symbol = "safari",
               .title = allowed ? "Chrome Automation: allowed" : "Chrome Automation (optional)",
               .detail = "Reads the active Chrome tab when the Quillfen extension isn\u2019t installed.",
               .ok = allowed};
    if (!allowed) {
      chrome.action = Action::allowChrome;
      chrome.actionTitle = state.checkingChrome ? "Checking\u2026" : "Allow\u2026";
      chrome.actionEnabled = !state.checkingChrome;
    }
    made.push_back(std::move(chrome));
  }
  made.push_back({.name = "login",
                  .symbol = "power",
                  .title = state.loginEnabled ? "Opens at login" : "Open at login",
                  .detail = "Tracking is always on, so Quillfen should start with your computer.",
                  .ok = state.loginEnabled,
                  .action = Action::toggleLogin,
                  .actionTitle = state.loginEnabled ? "Turn off" : "Turn on"});
  return made;
}

std::string loginFailure(std::string_view systemMessage) {
  return "Couldn\u2019t update the autostart entry. " + std::string(systemMessage);
}

}  // namespace pendrel::PermissionRows
