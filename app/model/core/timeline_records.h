// FocusRow and DayActivity: the block rows of the week timeline document, as far as the app reads them.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/model/core/decoding.h"

namespace pendrel {

// One block row: a recorded block ("automatic") or imported Toggl time ("toggl").
struct FocusRow {
  std::string id{};
  std::optional<std::string> appID{};
  std::string recordedAppName{};
  bool closed = false;
  std::optional<std::string> project{};
  bool ignored = false;
  std::optional<std::string> slackWorkspaceID{};
  std::optional<std::string> slackWorkspaceName{};
  std::optional<std::string> chromeProfileID{};
  std::optional<std::string> mainTitle{};
  std::optional<std::string> mainAddress{};
  std::string timeSource{};

  bool isRecorded() const { return timeSource == "automatic"; }
};

// One day of the week timeline: its block rows in the document's order.
struct DayActivity {
  std::string day{};
  std::vector<FocusRow> blocks{};
};

// The week timeline document ("focus timeline --week").
struct WeekTimeline {
  std::vector<DayActivity> days{};
};

void read(const Decoding::Value& value, FocusRow& out);
void read(const Decoding::Value& value, DayActivity& out);
void read(const Decoding::Value& value, WeekTimeline& out);

}  // namespace pendrel
