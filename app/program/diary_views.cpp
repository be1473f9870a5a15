// Filling the Diary slot and the agent set-up with the ledger in use, the bundled tool and the diary's notifications.
#include "app/program/diary_views.h"

#include <QDBusConnection>

#include "app/model/core/snapshot.h"
#include "app/platform/system_events.h"
#include "app/ui/diary/core/bundled_cli.h"
#include "app/ui/diary/diary_page.h"
#include "app/ui/main/dashboard.h"
#include "core/engine/base/values.h"

namespace pendrel {

SystemEvents& diaryEvents() {
  // Only the session bus carries the diary's signal; the machine's own events are the recorder's.
  static SystemEvents* events = new SystemEvents(QDBusConnection(QStringLiteral("pendrel-diary-no-system-bus")),
                                                 QDBusConnection::sessionBus());
  return *events;
}

// The window's one diary state, so filters and span outlive the page made again for each snapshot.
DiaryPageModel& diaryModel(QWidget* window, const Snapshot& snapshot) {
  const std::string database = Values::databasePath();
  for (auto* model : window->findChildren<DiaryPageModel*>(QString(), Qt::FindDirectChildrenOnly)) {
    if (model->inputs().database != database) continue;
    model->setSnapshot(snapshot.projects, snapshot.clients);
    return *model;
  }
  return *new DiaryPageModel({database, snapshot.timezone, snapshot.projects, snapshot.clients,
                              [] { return Values::nowMillis(); }, BundledCLI::besideRunningProgram()},
                             window);
}

QWidget* diaryPage(Dashboard& dashboard, const Snapshot& snapshot) {
  DiarySetupSheet::Inputs setup;
  setup.database = Values::databasePath();
  setup.projects = snapshot.projects;
  setup.cli = BundledCLI::executable(BundledCLI::besideRunningProgram());
  setup.events = &diaryEvents();
  return new DiaryPage(std::move(setup), diaryModel(dashboard.window(), snapshot), dashboard.window());
}

}  // namespace pendrel
