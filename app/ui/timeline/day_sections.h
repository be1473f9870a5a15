// The day's agent totals and the prompt about the last browser tab that no rule matches.
#pragma once

#include <QWidget>
#include <vector>

#include "app/model/core/timeline_records.h"
#include "app/recorder/core/chrome_observation.h"

namespace pendrel {

class TimelinePage;

// One line per agent: provider and destination, tokens and run time.
QWidget* agentTotals(const std::vector<DayAgent>& agents);
// The tab's address and details, and a button that starts a tab rule or opens the rules.
QWidget* tabPrompt(TimelinePage& page, const ChromeObservation& tab, ChromeObservation::RulePrompt prompt);

}  // namespace pendrel
