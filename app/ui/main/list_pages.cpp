// The Clients page, and the Projects page with its client filter.
#include "app/ui/main/list_pages.h"

#include <QActionGroup>
#include <QMenu>
#include <QVBoxLayout>

#include "app/model/core/snapshot.h"
#include "app/navigation/client_names.h"
#include "app/navigation/project_groups.h"
#include "app/ui/kit/bounded_menu.h"
#include "app/ui/kit/buttons.h"
#include "app/ui/kit/sheet_button.h"
#include "app/ui/kit/shown_text.h"
#include "app/ui/main/dashboard.h"
#include "app/ui/kit/empty_state.h"
#include "app/ui/main/page_parts.h"
#include "app/ui/kit/symbol_pill.h"
#include "app/ui/main/totals_table.h"

namespace pendrel {

namespace {

SheetButton* linkButton(const QString& text, const char* name, QWidget* parent) {
  auto* link = new SheetButton(text, SheetButton::Kind::link, parent);
  link->setObjectName(name);
  link->setFont(textFont(TextStyle::callout));
  return link;
}

QString filterTitle(const QString& filter) {
  if (filter.isEmpty()) return "All clients";
  if (filter == Dashboard::noClientFilter) return "No client";
  return filter;
}

// The pill naming the filter, with its menu of every choice.
QWidget* clientFilter(Dashboard& dashboard, const Snapshot& snapshot) {
  auto* button = new SymbolPill(filterTitle(dashboard.projectFilter()), "chevron.down", SymbolPill::Place::trailing);
  button->setObjectName("client-filter");
  button->setToolTip("Show the projects of one client");
  auto* menu = new BoundedMenu(button);
  menu->setObjectName("client-filter-menu");
  auto* choices = new QActionGroup(menu);
  const auto choice = [&](const QString& title, const QString& value) {
    QAction* action = menu->addAction(actionText(title));
    action->setCheckable(true);
    action->setChecked(dashboard.projectFilter() == value);
    action->setData(value);
    choices->addAction(action);
    QObject::connect(action, &QAction::triggered, &dashboard, [&dashboard, value] { dashboard.setProjectFilter(value); });
  };
  choice("All clients", QString());
  for (const std::string& name : clientNames(snapshot)) choice(qText(name), qText(name));
  if (projectsWithoutClient(snapshot) > 0) {
    menu->addSeparator();
    choice("No client", Dashboard::noClientFilter);
  }
  QObject::connect(button, &PillButton::clicked, menu,
                   [button, menu] { menu->popup(button->mapToGlobal(QPoint(0, button->height()))); });
  return button;
}

bool kept(const ProjectGroup& group, const QString& filter) {
  if (filter.isEmpty()) return true;
  if (group.client) return qText(*group.client) == filter;
  return filter == Dashboard::noClientFilter;
}

QWidget* groupTable(Dashboard& dashboard, const ProjectGroup& group, const Snapshot& snapshot) {
  auto* table = new QWidget;
  table->setObjectName("project-group");
  QVBoxLayout* column = stacked(table, 0);
  column->addWidget(columnHeader(qText(group.title)));
  column->addWidget(divider(table));
  if (group.projects.empty()) {
    SheetButton* add = linkButton(qText("Add a project for " + group.title + "\u2026"), "add-project-for", table);
    QObject::connect(add, &SheetButton::clicked, &dashboard, [&dashboard, client = group.client] {
      dashboard.setSheet(Sheet{Sheet::ProjectEditor{std::nullopt, std::nullopt, client}});
    });
    auto* spaced = new QVBoxLayout;
    spaced->setContentsMargins(0, 10, 0, 10);
    spaced->addWidget(add, 0, Qt::AlignLeft);
    column->addLayout(spaced);
    column->addWidget(divider(table));
  }
  for (const Project& project : group.projects) {
    column->addWidget(projectRow(dashboard, project, snapshot));
    column->addWidget(divider(table));
  }
  return table;
}

}  // namespace

QWidget* clientsPage(Dashboard& dashboard, const Snapshot& snapshot) {
  const std::vector<std::string> names = clientNames(snapshot);
  if (names.empty()) {
    return emptyState("No clients yet", "person.2", "Create a client with New client, then add its projects.");
  }
  auto* page = new QWidget;
  page->setObjectName("clients-page");
  QVBoxLayout* column = stacked(page, 0);
  column->addWidget(columnHeader("Client"));
  column->addWidget(divider(page));
  const std::string locale = displayLocale();
  for (const std::string& name : names) {
    const std::vector<Project> projects = clientProjects(snapshot, name);
    const bool self = snapshot.selfClient == name;
    column->addWidget(new TotalsRow(qText(name), qText(clientSubtitle(projects.size(), self)), std::nullopt, qText(name),
                                    totalsCells(totals(projects, snapshot), locale),
                                    [&dashboard, page = Page::client(name)] { dashboard.showPage(page); }));
    column->addWidget(divider(page));
  }
  if (const std::size_t loose = projectsWithoutClient(snapshot); loose > 0) {
    SheetButton* link = linkButton(qText(noClientLinkText(loose)), "no-client-link", page);
    QObject::connect(link, &SheetButton::clicked, &dashboard, [&dashboard] {
      dashboard.setProjectFilter(Dashboard::noClientFilter);
      dashboard.showPage(Page::projects());
    });
    column->addSpacing(10);
    column->addWidget(link, 0, Qt::AlignLeft);
  }
  return page;
}

QWidget* projectsPage(Dashboard& dashboard, const Snapshot& snapshot) {
  auto* page = new QWidget;
  page->setObjectName("projects-page");
  QVBoxLayout* column = stacked(page, 18);
  column->addWidget(clientFilter(dashboard, snapshot), 0, Qt::AlignLeft);
  if (snapshot.projects.empty()) {
    column->addWidget(
        emptyState("No projects yet", "folder", "Create a project with New project. Each one belongs to a client."));
    return page;
  }
  for (const ProjectGroup& group : projectGroups(snapshot)) {
    if (kept(group, dashboard.projectFilter())) column->addWidget(groupTable(dashboard, group, snapshot));
  }
  return page;
}

}  // namespace pendrel
