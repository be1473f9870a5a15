// Row values: the display name through the recorder's rule, the workspace through the Slack title reader.
#include "app/ui/timeline/core/row_values.h"

#include "app/recorder/core/foreground_app.h"

namespace pendrel::RowValues {

std::string appName(const FocusRow& row) { return ForegroundApp::displayName(row.recordedAppName, row.appID); }

std::optional<SlackWorkspace> slackWorkspace(const FocusRow& row) {
  if (row.slackWorkspaceID || row.slackWorkspaceName) return SlackWorkspace{row.slackWorkspaceID, row.slackWorkspaceName};
  if (row.appID && *row.appID == SlackTrackingContext::desktopAppID && row.mainTitle) {
    if (const auto context = SlackTrackingContext::desktop(*row.mainTitle)) return context->workspace();
  }
  return std::nullopt;
}

Paint tint(const FocusRow& row) {
  if (row.timeSource == TimeSource::toggl) return Paint::of(Paint::Token::teal);
  if (row.ignored) return Paint::of(Paint::Token::secondary);
  if (row.project) return Paint::projectColor(row.project);
  return Paint::of(Paint::Token::orange);
}

Paint calendarTint(TimeSource source) {
  return Paint::of(source == TimeSource::toggl ? Paint::Token::teal : Paint::Token::accent);
}

}  // namespace pendrel::RowValues
