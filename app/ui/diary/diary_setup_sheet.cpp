// The diary set-up sheet's state and actions: loading, locating the agent, saving, running now, turning off, copying.
#include "app/ui/diary/diary_setup_sheet.h"

#include <QClipboard>
#include <QFileDialog>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>

#include <algorithm>
#include <stdexcept>

#include "app/model/core/ledger.h"
#include "app/model/model_tasks.h"
#include "app/platform/system_events.h"
#include "app/ui/diary/core/diary_forced_run.h"
#include "app/ui/diary/core/diary_setup_steps.h"
#include "app/ui/diary/diary_run_start.h"
#include "app/ui/diary/diary_setup_form.h"
#include "app/ui/diary/setup_parts.h"
#include "app/ui/kit/sheet_button.h"
#include "core/diary/diary_guide.h"
#include "core/engine/base/values.h"
#include "core/platform/folders.h"

namespace pendrel {

namespace {

QString qText(std::string_view text) { return QString::fromUtf8(text.data(), qsizetype(text.size())); }

std::vector<std::string> names(const std::vector<Project>& projects) {
  std::vector<std::string> made;
  for (const Project& project : projects) made.push_back(project.name);
  return made;
}

// What work off the GUI thread gave: its value, or the failure it threw.
template <class T>
struct Outcome {
  std::optional<T> value;
  std::exception_ptr failure;
};

template <class Work>
auto caught(Work work) -> Outcome<decltype(work())> {
  try {
    return {work(), nullptr};
  } catch (...) {
    return {std::nullopt, std::current_exception()};
  }
}

// A failed save, and for a scheduled one the job as it stands after the failure.
struct Committed {
  std::exception_ptr failure;
  std::optional<std::optional<DiarySchedule::Runner>> installed;
};

}  // namespace

DiarySetupSheet::DiarySetupSheet(Inputs inputs, QWidget* parent)
    : SheetFrame(SheetHeading{QString()}, QString(), parent, 580),
      inputs_(std::move(inputs)),
      project_(DiarySetupFrame::startingProject(names(inputs_.projects), inputs_.project)),
      allProjects_(!inputs_.project) {
  setObjectName("diary-setup");
  copiedTimer_.setSingleShot(true);
  copiedTimer_.setInterval(2500);
  connect(&copiedTimer_, &QTimer::timeout, this, [this] {
    copied_ = false;
    refresh();
  });
  if (inputs_.projects.empty()) {
    addContent(mutedText(qText(DiarySetupFrame::noProjects), 13));
  } else {
    form_ = new DiarySetupForm(*this);
    addContent(form_);
  }

  footer_ = new QWidget(this);
  auto* row = new QHBoxLayout(footer_);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(4);
  auto* off = new SheetButton(qText(DiarySetupFrame::turnOff), SheetButton::Kind::destructive, footer_);
  off->setObjectName("diary-turn-off");
  connect(off, &SheetButton::clicked, this, &DiarySetupSheet::turnOff);
  auto* now = new SheetButton(qText(DiarySetupFrame::writeNow), SheetButton::Kind::link, footer_);
  now->setObjectName("diary-write-now");
  now->setToolTip(qText(DiarySetupFrame::writeNowHelp));
  connect(now, &SheetButton::clicked, this, &DiarySetupSheet::runNow);
  row->addWidget(off);
  row->addWidget(now);
  setLeading(footer_);

  connect(this, &SheetFrame::submit, this, &DiarySetupSheet::finish);
  if (inputs_.events) connect(inputs_.events, &SystemEvents::diaryChanged, this, &DiarySetupSheet::refreshStatus);
  refresh();
}

DiarySetupSheet::~DiarySetupSheet() = default;

void DiarySetupSheet::openPanel(QWidget* parent, const QString& message, const QString& start, bool folder,
                                std::function<void(const QString&)> chosen) {
  auto* dialog = new QFileDialog(parent, message, start);
  dialog->setFileMode(folder ? QFileDialog::Directory : QFileDialog::ExistingFile);
  dialog->setOption(QFileDialog::ShowDirsOnly, folder);
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  connect(dialog, &QFileDialog::fileSelected, dialog, [chosen = std::move(chosen)](const QString& path) { chosen(path); });
  dialog->open();
}

void DiarySetupSheet::showEvent(QShowEvent* event) {
  SheetFrame::showEvent(event);
  if (shown_) return;
  shown_ = true;
  load();
}

bool DiarySetupSheet::canSubmit() const {
  return DiarySetupFrame::canSubmit(mode_, project_, routine_.brief, executable_, folder_);
}

// --- Controls ------------------------------------------------------------------

void DiarySetupSheet::setMode(DiarySetupMode mode) {
  mode_ = mode;
  refresh();
}

void DiarySetupSheet::setProject(const std::string& project) {
  if (project == project_) return;
  project_ = project;
  load();
}

void DiarySetupSheet::setAgent(DiaryAgent agent) {
  if (agent == routine_.agent) return refresh();
  routine_.agent = agent;
  locate();
}

void DiarySetupSheet::setBrief(const std::string& brief) {
  routine_.brief = brief;
  refresh();
}

void DiarySetupSheet::setEditsBrief(bool edits) {
  editsBrief_ = edits;
  refresh();
}

void DiarySetupSheet::setAllProjects(bool all) {
  allProjects_ = all;
  refresh();
}

void DiarySetupSheet::setSetTime(bool setTime) {
  setTime_ = setTime;
  refresh();
}

void DiarySetupSheet::setRunAt(const std::string& text) {
  runAt_ = text;
  refresh();
}

void DiarySetupSheet::setCutoff(const std::string& text) {
  cutoff_ = text;
  refresh();
}

void DiarySetupSheet::setZone(const std::string& text) {
  zone_ = text;
  refresh();
}

void DiarySetupSheet::setShowsWorkday(bool shows) {
  showsWorkday_ = shows;
  refresh();
}

void DiarySetupSheet::setExecutable(const std::string& path) {
  executable_ = path;
  refresh();
}

void DiarySetupSheet::setFolder(const std::string& path) {
  folder_ = path;
  refresh();
}

// --- Loading -------------------------------------------------------------------

void DiarySetupSheet::load() { load({}); }

void DiarySetupSheet::load(std::function<void()> then) {
  setError(std::nullopt);
  if (project_.empty()) return;
  hold();
  const unsigned ticket = ++loads_;
  ModelTasks::offload(
      this,
      [database = inputs_.database, project = project_] {
        return caught([&] { return DiarySetupStore::load(database, project, Values::nowMillis()); });
      },
      [this, ticket, project = project_, then = std::move(then)](Outcome<DiarySetupStore::Loaded> outcome) {
        release();
        if (ticket != loads_ || project != project_) return refresh();
        if (outcome.failure) return setError(Ledger::failureDescription(outcome.failure));
        applyLoaded(*outcome.value);
        if (then) then();
      });
  refresh();
}

void DiarySetupSheet::applyLoaded(const DiarySetupStore::Loaded& loaded) {
  saved_ = loaded.saved;
  routine_ = loaded.routine;
  zone_ = loaded.clock.zone.identifier();
  cutoff_ = DiaryClock::label(loaded.clock.cutoff);
  setTime_ = routine_.runMinute.has_value();
  runAt_ = DiaryClock::label(routine_.runMinute.value_or(480));
  installed_ = loaded.installed;
  if (installed_) mode_ = DiarySetupMode::quillfen;
  if (installed_) {
    folder_ = installed_->directory;
  } else {
    const auto found = std::find_if(inputs_.projects.begin(), inputs_.projects.end(),
                                    [&](const Project& project) { return project.name == project_; });
    folder_ = found != inputs_.projects.end() && !found->folders.empty() ? found->folders.front() : homeFolder();
  }
  // What the load read is the newest last run.
  ++statuses_;
  attempt_ = loaded.attempt;
  locate();
}

void DiarySetupSheet::locate() {
  if (installed_ && installed_->agent == routine_.agent) {
    executable_ = installed_->executable;
    locating_ = false;
    return refresh();
  }
  locating_ = true;
  executable_.clear();
  const DiaryAgent agent = routine_.agent;
  ModelTasks::offload(
      this, [agent, locate = inputs_.locate] { return caught([&] { return locate(agent); }); },
      [this, agent, project = project_](Outcome<std::optional<std::string>> found) {
        // A search for an agent or project no longer chosen, or overtaken by the installed job's tool, is dropped.
        if (!locating_ || agent != routine_.agent || project != project_) return;
        executable_ = found.value && *found.value ? **found.value : std::string();
        locating_ = false;
        refresh();
      });
  refresh();
}

void DiarySetupSheet::refreshStatus() {
  const unsigned ticket = ++statuses_;
  if (!saved_) {
    attempt_.reset();
    return refresh();
  }
  ModelTasks::offload(
      this, [database = inputs_.database, id = saved_->id] { return DiarySetupStore::lastAttempt(database, id); },
      [this, ticket, id = saved_->id](std::optional<DiarySchedule::Attempt> attempt) {
        if (ticket != statuses_ || !saved_ || saved_->id != id) return;
        attempt_ = std::move(attempt);
        refresh();
      });
}

// --- Actions ---------------------------------------------------------------------

void DiarySetupSheet::runNow() {
  if (!saved_ || !installed_ || !inputs_.cli) return;
  try {
    DiaryRunStart::detached(DiaryForcedRun::of(*inputs_.cli, inputs_.database, saved_->id, *installed_));
  } catch (const std::runtime_error& failure) {
    return setError(failure.what());
  }
  setError(std::nullopt);
  QTimer::singleShot(1000, this, [this] { refreshStatus(); });
}

void DiarySetupSheet::turnOff() {
  if (!saved_ || turningOff_) return;
  turningOff_ = true;
  ModelTasks::offload(
      this,
      [id = saved_->id] {
        return caught([&] {
          DiarySchedule::uninstall(id);
          return true;
        });
      },
      [this, id = saved_->id, project = project_](Outcome<bool> outcome) {
        turningOff_ = false;
        if (outcome.failure) return setError(Ledger::failureDescription(outcome.failure));
        if (saved_ && saved_->id == id) installed_.reset();
        const QPointer<DiarySetupSheet> self(this);
        if (inputs_.didChange) inputs_.didChange(project);
        if (self) refresh();
      });
  refresh();
}

void DiarySetupSheet::finish() {
  if (mode_ == DiarySetupMode::quillfen) return save(true);
  save(false, [this] { accept(); });
}

void DiarySetupSheet::copyPrompt() {
  if (!inputs_.cli) return setError(std::string(DiarySetupFrame::missingCLI));
  setError(std::nullopt);
  save(false, [this] {
    if (!saved_) return;
    const QString prompt = qText(DiaryGuide::prompt(project_, saved_->id, *inputs_.cli, inputs_.database));
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    clipboard->setText(prompt);
    copied_ = clipboard->text() == prompt;
    if (copied_) copiedTimer_.start();
    refresh();
  });
}

void DiarySetupSheet::save(bool schedule, std::function<void()> then) {
  if (!inputs_.cli) return setError(std::string(DiarySetupFrame::missingCLI));
  hold();
  std::optional<DiarySetupStore::Prepared> prepared;
  try {
    prepared = DiarySetupStore::prepare({routine_, saved_, installed_, executable_, folder_, setTime_, runAt_, cutoff_, zone_},
                                        schedule, Values::nowMillis());
  } catch (...) {
    release();
    return setError(Ledger::failureDescription(std::current_exception()));
  }
  refresh();
  ModelTasks::offload(
      this,
      [database = inputs_.database, cli = *inputs_.cli, project = project_, prepared = *prepared, schedule,
       installed = installed_] {
        Committed committed;
        try {
          DiarySetupStore::commit(database, cli, project, prepared, schedule, installed);
        } catch (...) {
          committed.failure = std::current_exception();
          // A failed install may have removed the job it replaced: show what stands now.
          if (schedule) committed.installed = DiarySchedule::installed(prepared.routine.id, database);
        }
        return committed;
      },
      [this, schedule, project = project_, then = std::move(then)](Committed committed) {
        if (committed.failure) {
          if (committed.installed) installed_ = *committed.installed;
          release();
          return setError(Ledger::failureDescription(committed.failure));
        }
        const QPointer<DiarySetupSheet> self(this);
        if (inputs_.didChange) inputs_.didChange(project);
        if (!self) return;
        if (schedule) {
          release();
          refresh();
          accept();
          if (then) then();
          return;
        }
        load(then);
        release();
        refresh();
      });
}

void DiarySetupSheet::chooseExecutable() {
  inputs_.choosePath(this, qText(DiarySetupSteps::chooseTool(routine_.agent)), QString(), false,
                     [self = QPointer<DiarySetupSheet>(this)](const QString& path) {
                       if (self) self->setExecutable(path.toStdString());
                     });
}

void DiarySetupSheet::chooseFolder() {
  inputs_.choosePath(this, QString(), qText(folder_), true, [self = QPointer<DiarySetupSheet>(this)](const QString& path) {
    if (self) self->setFolder(path.toStdString());
  });
}

// --- State ---------------------------------------------------------------------

void DiarySetupSheet::hold() { ++holds_; }

void DiarySetupSheet::release() { --holds_; }

void DiarySetupSheet::setError(std::optional<std::string> error) {
  error_ = std::move(error);
  refresh();
}

void DiarySetupSheet::refresh() {
  const bool hasJob = installed_.has_value();
  SheetHeading heading{qText(DiarySetupFrame::title(project_)), std::nullopt, {}, qText(DiarySetupFrame::subtitle)};
  for (const std::string& chip : DiarySetupFrame::chips(hasJob, routine_.agent)) heading.chips << qText(chip);
  if (heading.title != windowTitle() || heading.chips != chips_) {
    chips_ = heading.chips;
    setHeading(heading);
  }
  primaryButton()->setText(qText(DiarySetupFrame::primary(mode_, hasJob)));
  setCanSubmit(canSubmit());
  setBusy(busy());
  footer_->setVisible(hasJob && mode_ == DiarySetupMode::quillfen);
  footer_->setEnabled(!busy() && !turningOff_);
  if (form_) form_->refresh();
}

}  // namespace pendrel
