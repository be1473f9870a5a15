// The tray panel's section texts: a block's detail line, plan limits and usage windows.
#pragma once

#include <string>

#include "app/model/core/timeline_records.h"
#include "app/ui/kit/core/date_texts.h"
#include "app/ui/menubar/core/usage_windows.h"

namespace pendrel::QuickView {

// "Ignored · since 09:15" for an ignored block; otherwise the assignment,
// the tag and "since " with the start's clock time, the non-empty ones
// joined by " · ".
std::string blockDetail(const FocusRow& row, const DateTexts& texts);

// The provider's name and the plan type with each word capitalised: "Codex Pro Max".
std::string planTitle(const PlanLimit& limit);
// "37% of 5h · 12% of week": each window's percentage rounded half away from
// zero and its length; a percentage that is not a finite whole-number value is
// left out.
std::string planWindows(const PlanLimit& limit);
// "Plan usage as Codex reported it on its last request."
std::string planHelp(const PlanLimit& limit);

// "Resets about 15:00" and, in dollars when every token is priced, the API
// value, the hourly rate and the projection; otherwise the token rate and the
// projected tokens.
std::string windowDetail(const UsageWindow& window, const DateTexts& texts);

// "%lld more in Quillfen" for the projects beyond the first eight, empty for eight or fewer.
std::string moreProjects(std::size_t count);

}  // namespace pendrel::QuickView
