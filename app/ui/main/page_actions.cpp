// Which actions each page offers, and the sheet or setting each opens.
#include "app/ui/main/page_actions.h"

#include <QHBoxLayout>
#include <QMenu>

#include <algorithm>

#include "app/model/core/snapshot.h"
#include "app/navigation/settings_keys.h"
#include "app/ui/editors/busy_hold.h"
#include "app/ui/kit/bounded_menu.h"
#include "app/ui/kit/core/isolated_name.h"
#include "app/ui/kit/shown_text.h"
#include "app/ui/main/dashboard.h"
#include "app/ui/kit/symbol_pill.h"

namespace pendrel {

namespace {

QString text(const std::string& value) { return QString::fromStdString(value); }

template <typename Action>
PillButton* pill(PillButton* button, const char* name, const QString& help, Action action) {
  button->setObjectName(name);
  // The help names the client or project: shown as written, never as markup.
  button->setToolTip(plainToolTip(help));
  QObject::connect(button, &PillButton::clicked, button, action);
  return button;
}

PillButton* plus(const char* title, const char* name, const QString& help, std::function<void()> action) {
  return pill(new SymbolPill(title, "plus", SymbolPill::Place::leading), name, help, std::move(action));
}

// A new project's client on the Projects page: the filtered client, none for "No client" or no filter.
std::optional<std::string> filteredClient(const Dashboard& dashboard) {
  const QString& filter = dashboard.projectFilter();
  if (filter.isEmpty() || filter == Dashboard::noClientFilter) return std::nullopt;
  return filter.toStdString();
}

QWidget* row(std::initializer_list<QWidget*> actions) {
  auto* out = new QWidget;
  auto* layout = new QHBoxLayout(out);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(8);
  for (QWidget* action : actions) layout->addWidget(action);
  return out;
}

QWidget* clientActions(Dashboard& dashboard, const Snapshot& snapshot, const std::string& name) {
  const QString client = text(isolatedName(name));
  auto* newProject = plus("New project", "new-project", "Create a project for " + client, [&dashboard, name] {
    dashboard.setSheet(Sheet{Sheet::ProjectEditor{std::nullopt, std::nullopt, name}});
  });
  auto* edit = pill(new PillButton(QString::fromUtf8("Edit\u2026")), "edit-client",
                    "Rename " + client + " or change its icon",
                    [&dashboard, name] { dashboard.setSheet(Sheet{Sheet::Client{name}}); });
  // The user's own client has no billing terms of its own.
  if (snapshot.selfClient == name) return row({newProject, edit});
  auto* billing = pill(new PillButton(QString::fromUtf8("Billing\u2026")), "client-billing",
                       "Rates and the monthly cap for " + client, [&dashboard, name] {
                         dashboard.setSheet(Sheet{Sheet::Billing{BillingEditor::Scope::client, name}});
                       });
  return row({newProject, edit, billing});
}

QWidget* addMenu(Dashboard& dashboard, const Project& project) {
  auto* button = new SymbolPill("Add", "plus", SymbolPill::Place::leading);
  button->setObjectName("add-menu");
  button->setToolTip("Log time, add an expense, or edit this project");
  auto* menu = new BoundedMenu(button);
  menu->setObjectName("add-menu-items");
  QObject::connect(button, &PillButton::clicked, button, [button, menu, &dashboard, project] {
    menu->clear();
    fillAddMenu(*menu, dashboard, project);
    menu->popup(button->mapToGlobal(QPoint(0, button->height())));
  });
  return button;
}

}  // namespace

void fillAddMenu(QMenu& menu, Dashboard& dashboard, const Project& project) {
  const auto open = [&dashboard](Sheet sheet) { return [&dashboard, sheet] { dashboard.setSheet(sheet); }; };
  QObject::connect(menu.addAction(QString::fromUtf8("Log time\u2026")), &QAction::triggered, &dashboard,
                   open(Sheet{Sheet::Entry{project, false}}));
  QObject::connect(menu.addAction(QString::fromUtf8("Add expense\u2026")), &QAction::triggered, &dashboard,
                   open(Sheet{Sheet::Entry{project, true}}));
  menu.addSeparator();
  QObject::connect(menu.addAction(QString::fromUtf8("Edit project\u2026")), &QAction::triggered, &dashboard,
                   open(Sheet{Sheet::ProjectEditor{std::nullopt, project, std::nullopt}}));
  QObject::connect(menu.addAction("Project settings"), &QAction::triggered, &dashboard,
                   [&dashboard] { dashboard.setProjectTab(ProjectTab::settings); });
  const char* repository = project.githubRepo ? "Manage GitHub repository\u2026" : "Link GitHub repository\u2026";
  QObject::connect(menu.addAction(QString::fromUtf8(repository)), &QAction::triggered, &dashboard,
                   open(Sheet{Sheet::Repository{project}}));
  QObject::connect(menu.addAction(QString::fromUtf8("Integrations settings\u2026")), &QAction::triggered, &dashboard,
                   [&dashboard] { dashboard.openSettings(SettingsKeys::integrationsSettingsTab); });
}

QWidget* pageActions(Dashboard& dashboard, const Snapshot& snapshot) {
  const std::optional<Page>& page = dashboard.page();
  if (!page) return nullptr;
  QWidget* actions = nullptr;
  switch (page->kind) {
    case Page::Kind::project: {
      const auto found = std::find_if(snapshot.projects.begin(), snapshot.projects.end(),
                                      [&page](const Project& project) { return project.name == page->name; });
      if (found != snapshot.projects.end()) actions = addMenu(dashboard, *found);
      break;
    }
    case Page::Kind::client: actions = clientActions(dashboard, snapshot, page->name); break;
    case Page::Kind::clients:
      actions = plus("New client", "new-client", "Create a client",
                     [&dashboard] { dashboard.setSheet(Sheet{Sheet::Client{}}); });
      break;
    case Page::Kind::projects:
      actions = plus("New project", "new-project", "Create a project for a client", [&dashboard] {
        dashboard.setSheet(Sheet{Sheet::ProjectEditor{std::nullopt, std::nullopt, filteredClient(dashboard)}});
      });
      break;
    case Page::Kind::reports: {
      const DashboardViews& views = dashboard.views();
      QObject* report = dashboard.report();
      // The report's own controls follow their own rules, busy included.
      return report && views.reportExportActions ? views.reportExportActions(dashboard, *report) : nullptr;
    }
    case Page::Kind::overview:
    case Page::Kind::timeline:
    case Page::Kind::diary:
    case Page::Kind::review: return nullptr;
  }
  if (actions) holdWhileBusy(*actions, dashboard.model());
  return actions;
}

}  // namespace pendrel
