// TimelinePage: the Timeline page's live state over the recorder and the model: loads, navigation, classify and sheets.
#pragma once

#include <QObject>
#include <QPointer>
#include <functional>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "app/model/core/activity_records.h"
#include "app/recorder/core/chrome_observation.h"
#include "app/ui/timeline/core/timeline_state.h"

namespace pendrel {

class FocusRecorder;
class LedgerModel;

// What the window gives the page from the snapshot it shows.
struct TimelineInputs {
  std::vector<Project> projects;
  // The ledger's zone identifier.
  std::string timezone;
  // The snapshot's currency; "EUR" while none is shown.
  std::string currency = "EUR";
};

// The sheets the page opens, built by other parts of the application. An
// empty builder leaves its sheet closed.
struct TimelineSheets {
  // The short new-project sheet; it calls `created` once the project exists.
  std::function<QWidget*(std::function<void(const Project&)> created)> quickProject;
  // The list of every tracking rule.
  std::function<QWidget*(const std::vector<Project>& projects, std::function<void()> didCreateProject)> rulesList;
  // A new rule prefilled from a timeline row or a browser tab.
  std::function<QWidget*(const std::vector<Project>& projects, std::optional<FocusRow> appHint,
                         std::optional<ChromeObservation> tabHint, std::function<void()> didCreateProject)>
      rule;
  // Shows a built sheet over the window, known by its id.
  std::function<void(const QString& id, QWidget* sheet)> present;
};

// Lives as long as the window shows the Timeline: the page's widgets are
// rebuilt as the window likes, the state stays here. Commands run through
// the model's runner, off the GUI thread; only the newest load writes.
class TimelinePage : public QObject {
  Q_OBJECT

 public:
  // What a new rule is prefilled from.
  using RuleHint = std::variant<FocusRow, ChromeObservation>;

  // The span comes from the "activitySpan" setting.
  TimelinePage(FocusRecorder& recorder, LedgerModel& model, TimelineSheets sheets, std::function<void()> didClassify,
               FocusTimeline::TimelineState::Clock clock = {}, QObject* parent = nullptr);

  FocusRecorder& recorder() const { return recorder_; }
  LedgerModel& model() const { return model_; }
  const FocusTimeline::TimelineState& state() const { return state_; }
  const TimelineInputs& inputs() const { return inputs_; }
  std::vector<std::string> projectNames() const;
  void setInputs(TimelineInputs inputs);

  // Starts the load the state asks for, if any; the page's view calls it once shown.
  void load();
  // Shows a jump's day; nothing without one.
  void applyJump(std::optional<double> jump);
  void movePeriod(int step);
  void showNow();
  void pickDay(double day);
  void openDay(double day);
  // Also stores the span for the next page.
  void setSpan(FocusTimeline::ActivitySpan span);
  void setFilter(FocusTimeline::FocusFilter filter);
  void toggle(const FocusTimeline::FocusEntryGroup::Key& key);
  // Clears the error, asks the recorder to retry and loads again.
  void retry();

  // Re-classifies the rows with the option words: one command; no rows only
  // reloads, and a request while another runs is dropped.
  void change(std::vector<FocusRow> rows, std::vector<std::string> options);

  void openRules();
  void openRule(RuleHint hint);
  // The quick project sheet; a project it makes is assigned the rows.
  void openQuickProject(std::vector<FocusRow> assignAfterCreate);

 signals:
  // Anything the page shows changed.
  void changed();
  // Only the filter or the opened groups changed.
  void entriesChanged();
  // A classify started or ended; the calendar's editors follow it live.
  void savingChanged(bool saving);

 private:
  void update();
  void created(const Project& project);

  FocusRecorder& recorder_;
  LedgerModel& model_;
  TimelineSheets sheets_;
  std::function<void()> didClassify_;
  TimelineInputs inputs_;
  FocusTimeline::TimelineState state_;
  bool shown_ = false;
};

}  // namespace pendrel
