// The values the timeline views derive from a row beyond its own fields: app name, Slack workspace and tint.
#pragma once

#include <optional>
#include <string>

#include "app/model/core/timeline_records.h"
#include "app/ui/timeline/core/calendar_paint.h"
#include "core/tracking/slack.h"

namespace pendrel::RowValues {

// "Codex" for the Codex desktop application, else the recorded name.
std::string appName(const FocusRow& row);
// The stored workspace; else, for the Slack desktop application only, the one its main title names.
std::optional<SlackWorkspace> slackWorkspace(const FocusRow& row);
// Teal for imported time, secondary when ignored, the project's colour, else orange.
Paint tint(const FocusRow& row);

// The accent colour for recorded time, teal for imported time.
Paint calendarTint(TimeSource source);

}  // namespace pendrel::RowValues
