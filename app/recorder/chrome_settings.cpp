// FocusRecorder's Chrome profile catalogue, its client mappings for Chrome profiles and Slack workspaces, and kept details.
#include <QDir>
#include <QFileDialog>
#include <QGridLayout>
#include <QLabel>
#include <QPromise>
#include <QtConcurrent/QtConcurrentRun>
#include <filesystem>
#include <memory>
#include <vector>

#include "app/recorder/core/settings_commands.h"
#include "app/recorder/focus_recorder.h"
#include "app/runner/gui_thread.h"
#include "app/runner/ledger_runner.h"

namespace pendrel {

namespace {

std::string home() { return QDir::homePath().toStdString(); }

// A promise whose end is reported by a callback that takes the failure, if any.
struct Completion {
  std::shared_ptr<QPromise<void>> promise = std::make_shared<QPromise<void>>();

  Completion() { promise->start(); }
  void operator()(const std::exception_ptr& failure) const {
    if (failure) promise->setException(failure);
    promise->finish();
  }
};

// The file dialog has no message line of its own: the message goes above
// everything else, each item moving one row down.
void addMessage(QFileDialog& dialog, const QString& text) {
  auto* label = new QLabel(text, &dialog);
  label->setObjectName("message");
  label->setWordWrap(true);
  auto* grid = qobject_cast<QGridLayout*>(dialog.layout());
  if (!grid) {
    if (dialog.layout()) dialog.layout()->addWidget(label);
    return;
  }
  struct Placed {
    QLayoutItem* item;
    int row, column, rows, columns;
  };
  std::vector<Placed> placed;
  while (grid->count() > 0) {
    Placed next{};
    grid->getItemPosition(0, &next.row, &next.column, &next.rows, &next.columns);
    next.item = grid->takeAt(0);
    placed.push_back(next);
  }
  for (const Placed& item : placed) grid->addItem(item.item, item.row + 1, item.column, item.rows, item.columns);
  grid->addWidget(label, 0, 0, 1, grid->columnCount());
}

// The outcome of reading profiles off the GUI thread, its failure kept as thrown.
struct ImportOutcome {
  std::vector<ChromeProfile> profiles;
  std::exception_ptr failure;
};

}  // namespace

QFuture<void> FocusRecorder::refreshChromeProfiles() {
  const auto startedAt = profileSync_.beginRefresh();
  if (!startedAt) return QtFuture::makeReadyFuture();
  Completion done;
  GuiThread::whenEnded(
      QtConcurrent::run(&Ledger::threads(Ledger::Pool::background), [] { return ChromeProfile::discover(home()); }),
      this, [this, done, startedAt = *startedAt](QFuture<ChromeProfile::Catalog> discovered) {
        if (auto catalog = profileSync_.finishRefresh(discovered.result(), startedAt, chromeProfileCatalog_,
                                                      clocks_.uptime())) {
          setChromeProfileCatalog(std::move(*catalog));
        }
        done(nullptr);
      });
  return done.promise->future();
}

QFuture<void> FocusRecorder::importChromeProfiles(std::string from) {
  if (!profileSync_.beginImport()) return QtFuture::makeReadyFuture();
  Completion done;
  GuiThread::whenEnded(
      QtConcurrent::run(&Ledger::threads(Ledger::Pool::interactive),
                        [from = std::move(from)] {
                          ImportOutcome outcome;
                          try {
                            outcome.profiles = ChromeProfile::importCatalog(from, home());
                          } catch (...) {
                            outcome.failure = std::current_exception();
                          }
                          return outcome;
                        }),
      this, [this, done](QFuture<ImportOutcome> ended) {
        ImportOutcome outcome = ended.result();
        if (outcome.failure) {
          profileSync_.importFailed();
        } else {
          setChromeProfileCatalog(profileSync_.finishImport(std::move(outcome.profiles)));
        }
        done(outcome.failure);
      });
  return done.promise->future();
}

QFuture<void> FocusRecorder::chooseChromeProfiles() {
  Completion done;
  // Qt's own dialog, so the message shows and the dialog looks the same on every desktop.
  auto* dialog = new QFileDialog(nullptr, "Import Chrome profiles",
                                 QString::fromStdString(std::filesystem::path(ChromeProfile::localState(home()))
                                                            .parent_path()
                                                            .string()));
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  dialog->setOption(QFileDialog::DontUseNativeDialog);
  dialog->setFileMode(QFileDialog::ExistingFile);
  dialog->setAcceptMode(QFileDialog::AcceptOpen);
  dialog->setLabelText(QFileDialog::Accept, "Import profiles");
  addMessage(*dialog, "Choose Chrome’s Local State file to import profile names and IDs.");
  connect(dialog, &QDialog::finished, this, [this, dialog, done](int result) {
    const QStringList chosen = dialog->selectedFiles();
    if (result != QDialog::Accepted || chosen.isEmpty()) {
      done(nullptr);
      return;
    }
    GuiThread::whenEnded(importChromeProfiles(chosen.front().toStdString()), this, [done](QFuture<void> imported) {
      try {
        imported.waitForFinished();
      } catch (...) {
        done(std::current_exception());
        return;
      }
      done(nullptr);
    });
  });
  dialog->open();
  return done.promise->future();
}

std::string FocusRecorder::chromeProfileName(std::string_view id) const {
  return pendrel::chromeProfileName(chromeProfileCatalog_, id);
}

QFuture<void> FocusRecorder::setChromeProfileClient(std::optional<std::string> client, std::string profileID) {
  return applyRuleChange(SettingsCommands::chromeClient(profileID, client));
}

QFuture<void> FocusRecorder::setSlackWorkspaceClient(std::optional<std::string> id, std::optional<std::string> workspace,
                                                     std::optional<std::string> desktopName,
                                                     std::optional<std::string> client) {
  return applyRuleChange(SettingsCommands::slackClient(id, workspace, desktopName, client));
}

QFuture<void> FocusRecorder::setKeepDetails(bool on) { return applyRuleChange(SettingsCommands::keepDetails(on)); }

QFuture<void> FocusRecorder::deleteDetails() {
  Completion done;
  Ledger::run(SettingsCommands::deleteDetails(), std::nullopt, std::nullopt, this,
              [done](const Ledger::Outcome& outcome) { done(outcome.error); });
  return done.promise->future();
}

}  // namespace pendrel
