// The day's agent totals and the prompt about the last browser tab that no rule matches.
#pragma once

#include <QWidget>
#include <vector>

#include "app/model/core/timeline_records.h"
#include "app/recorder/core/chrome_observation.h"

class QVBoxLayout;

namespace pendrel {

class ThemedLabel;
class TimelinePage;

// One line per agent: provider and destination, tokens and run time. The
// page keeps one for every day it shows: the lines of the day before are
// given the new texts, so a day switch builds only the lines it adds.
class AgentTotals : public QWidget {
  Q_OBJECT

 public:
  AgentTotals();
  void setAgents(const std::vector<DayAgent>& agents);

 private:
  struct Line {
    QWidget* widget;
    ThemedLabel* provider;
    ThemedLabel* destination;
    ThemedLabel* tokens;
    ThemedLabel* runtime;
  };
  Line addLine();

  QVBoxLayout* lines_;
  std::vector<Line> shown_;
};
// The tab's address and details, and a button that starts a tab rule or opens the rules.
QWidget* tabPrompt(TimelinePage& page, const ChromeObservation& tab, ChromeObservation::RulePrompt prompt);

}  // namespace pendrel
