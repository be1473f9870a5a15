// DiarySetupSheet: the sheet that gives a project its diary: a prompt to paste, a daily scheduled run, or an MCP connection.
#pragma once

#include <QStringList>
#include <QTimer>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/model/core/activity_records.h"
#include "app/ui/diary/core/diary_setup_frame.h"
#include "app/ui/diary/core/diary_setup_store.h"
#include "app/ui/kit/sheet_frame.h"
#include "core/diary/diary_routine.h"
#include "core/diary/diary_run.h"
#include "core/diary/diary_schedule.h"

namespace pendrel {

class DiarySetupForm;
class SystemEvents;

// Reads and writes the ledger and the user's systemd units on connections
// and threads of its own, never on the GUI thread: while it loads or saves
// it is busy, which holds the frame. A result comes back only to the
// project it was asked for, and only the newest of its kind is applied.
class DiarySetupSheet : public SheetFrame {
  Q_OBJECT

 public:
  struct Inputs {
    std::string database;
    // The snapshot's projects: their names and folders.
    std::vector<Project> projects;
    // The project to open on; none opens on the first, for all projects.
    std::optional<std::string> project;
    // Told the project's name after its routine or job changed.
    std::function<void(const std::string&)> didChange;
    // The command-line tool when this build has an executable one.
    std::optional<std::string> cli;
    // Where other processes' diary writes are heard; none hears nothing.
    SystemEvents* events = nullptr;
    // Looks for an agent's command-line tool; runs off the GUI thread.
    std::function<std::optional<std::string>(DiaryAgent)> locate = DiarySchedule::locate;
    // Asks for a path with a message, starting in a folder; calls back with
    // the path chosen, and not at all on cancel. Folders only or files only.
    std::function<void(QWidget* parent, const QString& message, const QString& start, bool folder,
                       std::function<void(const QString&)> chosen)>
        choosePath = openPanel;
  };

  explicit DiarySetupSheet(Inputs inputs, QWidget* parent = nullptr);
  ~DiarySetupSheet() override;

  // A window-modal file dialog, opened without waiting.
  static void openPanel(QWidget* parent, const QString& message, const QString& start, bool folder,
                        std::function<void(const QString&)> chosen);

  // --- State, as the form shows it ------------------------------------------
  const std::string& database() const { return inputs_.database; }
  const std::vector<Project>& projects() const { return inputs_.projects; }
  const std::optional<std::string>& cli() const { return inputs_.cli; }
  const std::string& project() const { return project_; }
  DiarySetupMode mode() const { return mode_; }
  const DiaryRoutine& routine() const { return routine_; }
  const std::optional<DiaryRoutine>& saved() const { return saved_; }
  const std::optional<DiarySchedule::Runner>& installed() const { return installed_; }
  const std::string& executable() const { return executable_; }
  bool locating() const { return locating_; }
  const std::string& folder() const { return folder_; }
  bool setTime() const { return setTime_; }
  const std::string& runAt() const { return runAt_; }
  const std::string& cutoff() const { return cutoff_; }
  const std::string& zone() const { return zone_; }
  bool showsWorkday() const { return showsWorkday_; }
  const std::optional<DiarySchedule::Attempt>& attempt() const { return attempt_; }
  bool busy() const { return holds_ > 0; }
  const std::optional<std::string>& error() const { return error_; }
  bool copied() const { return copied_; }
  bool editsBrief() const { return editsBrief_; }
  bool allProjects() const { return allProjects_; }
  bool canSubmit() const;
  DiarySetupForm* form() const { return form_; }

  // --- What the controls change ---------------------------------------------
  void setMode(DiarySetupMode mode);
  // Loads the new project, dropping the edits of the one before.
  void setProject(const std::string& project);
  // Looks for the new agent's tool.
  void setAgent(DiaryAgent agent);
  void setBrief(const std::string& brief);
  void setEditsBrief(bool edits);
  void setAllProjects(bool all);
  void setSetTime(bool setTime);
  void setRunAt(const std::string& text);
  void setCutoff(const std::string& text);
  void setZone(const std::string& text);
  void setShowsWorkday(bool shows);
  void setExecutable(const std::string& path);
  void setFolder(const std::string& path);

  // --- Actions -----------------------------------------------------------------
  void load();
  void locate();
  void refreshStatus();
  // Starts the installed job's run at once, with --force, not waiting for it.
  void runNow();
  void turnOff();
  // The primary button: a scheduled save closes the sheet itself; the other
  // modes save and close once the save succeeded.
  void finish();
  void copyPrompt();
  // Stores the routine and the clock and, with `schedule`, installs the job.
  // `then` runs after a save that succeeded and, without `schedule`, after
  // the reload that follows it.
  void save(bool schedule, std::function<void()> then = {});
  void chooseExecutable();
  void chooseFolder();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void applyLoaded(const DiarySetupStore::Loaded& loaded);
  void load(std::function<void()> then);
  void hold();
  void release();
  void setError(std::optional<std::string> error);
  void refresh();

  Inputs inputs_;
  std::string project_;
  DiarySetupMode mode_ = DiarySetupMode::prompt;
  DiaryRoutine routine_;
  std::optional<DiaryRoutine> saved_;
  std::optional<DiarySchedule::Runner> installed_;
  std::string executable_;
  bool locating_ = false;
  std::string folder_;
  bool setTime_ = false;
  std::string runAt_ = "08:00";
  std::string cutoff_ = "05:00";
  std::string zone_;
  bool showsWorkday_ = false;
  std::optional<DiarySchedule::Attempt> attempt_;
  int holds_ = 0;
  bool turningOff_ = false;
  std::optional<std::string> error_;
  bool copied_ = false;
  bool editsBrief_ = false;
  bool allProjects_;
  bool shown_ = false;
  // Each newer request of a kind makes the answers to older ones stale.
  unsigned loads_ = 0;
  unsigned searches_ = 0;
  unsigned statuses_ = 0;
  QTimer copiedTimer_;
  DiarySetupForm* form_ = nullptr;
  QWidget* footer_ = nullptr;
  QStringList chips_;
};

}  // namespace pendrel
