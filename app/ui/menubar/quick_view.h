// MenuBarQuickView: the panel under the tray icon with today's time, agents, usage windows and the current block.
#pragma once

#include <QTimer>
#include <QWidget>
#include <cstdint>
#include <exception>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/model/core/timeline_records.h"
#include "app/model/ledger_model.h"
#include "app/recorder/focus_recorder.h"
#include "app/runner/ledger_runner.h"
#include "app/ui/menubar/core/usage_windows.h"

class QLabel;
class QMenu;
class QScrollArea;
class QToolButton;
class QVBoxLayout;

namespace pendrel {

class MenuBarQuickView : public QWidget {
  Q_OBJECT

 public:
  // Ledger::run without inputs on the interactive pool.
  using Runner = std::function<void(std::vector<std::string> arguments, const QObject* receiver,
                                    std::function<void(const Ledger::Outcome&)> done)>;
  // The current instant in Unix milliseconds.
  using Clock = std::function<double()>;
  struct Actions {
    std::function<void()> openMain;
    std::function<void()> openSettings;
    std::function<void()> quit;
  };

  MenuBarQuickView(FocusRecorder& recorder, LedgerModel& model, Actions actions, Runner runner = {}, Clock clock = {},
                   QWidget* parent = nullptr);

  // Shows the panel below the tray icon's area, or at the cursor when the tray gives none.
  void showNear(const QRect& iconArea);

  const std::optional<DayActivity>& day() const { return day_; }
  const std::vector<UsageWindow>& windows() const { return windows_; }
  const std::vector<PlanLimit>& planLimits() const { return planLimits_; }
  const std::optional<std::string>& error() const { return error_; }
  bool saving() const { return saving_; }
  // The current block's assign menu, rebuilt each time it opens; nothing without a current block.
  QToolButton* assignButton() const { return assignButton_; }
  // The height of the scrolling area: its content's, between 60 and 460.
  int scrollHeight() const;

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  // A change: calls its callback once with the first failure, or none.
  using Work = std::function<void(std::function<void(std::exception_ptr)> done)>;

  // visible-recorder revision-model revision-reloads: a load is current while it stays the same.
  std::string key() const;
  // Starts a load unless one runs; the running one is followed by one more when the key changed meanwhile.
  void requestLoad();
  void startLoad();
  void usageLoaded(const std::string& key, const Ledger::Outcome& outcome);
  void loadEnded();

  void refreshHeader();
  void rebuild();
  void addGlance(double now);
  void addCurrent(const FocusRow& row, double now);
  void addToday(double now);
  void addAgents();
  void addUsage();
  void refreshFooter();

  void fillAssignMenu(QMenu& menu, const FocusRow& row);
  void classify(const FocusRow& row, std::vector<std::string> extra);
  void saveRule(const AlwaysSendTarget& target, const std::string& project, const FocusRow& row);
  void run(Work work);
  // A runner command as a step of a change.
  void command(std::vector<std::string> arguments, std::function<void(std::exception_ptr)> done);

  FocusRecorder& recorder_;
  LedgerModel& model_;
  Actions actions_;
  Runner runner_;
  Clock clock_;

  std::optional<DayActivity> day_;
  std::vector<UsageWindow> windows_;
  std::vector<PlanLimit> planLimits_;
  std::optional<std::string> error_;
  bool saving_ = false;
  bool visible_ = false;
  long long reloads_ = 0;
  // The key of the load that runs or ran last; empty while none counts.
  std::optional<std::string> loadKey_;
  bool loading_ = false;
  // The current block's menu takes the keyboard when it first shows after the panel opened.
  bool focusAssign_ = false;
  // A rebuild waits while the assign menu is open, and runs when it closes.
  bool rebuildWhenClosed_ = false;
  // What a change does once the load after it ended.
  std::function<void()> afterLoad_;

  QWidget* dot_;
  QLabel* title_;
  QLabel* status_;
  QLabel* recorderError_;
  QToolButton* snooze_;
  QScrollArea* scroll_;
  QWidget* content_;
  QVBoxLayout* sections_;
  QToolButton* assignButton_ = nullptr;
  QToolButton* review_;
  QTimer tick_;
};

}  // namespace pendrel
