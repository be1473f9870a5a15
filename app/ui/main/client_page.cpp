// The client page.
#include "app/ui/main/client_page.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include <algorithm>
#include <set>

#include "app/model/core/snapshot.h"
#include "app/navigation/project_totals.h"
#include "app/ui/editors/busy_hold.h"
#include "app/ui/kit/heading_label.h"
#include "app/ui/kit/sheet_button.h"
#include "app/ui/main/billing_section.h"
#include "app/ui/main/dashboard.h"
#include "app/ui/kit/empty_state.h"
#include "app/ui/main/page_parts.h"
#include "app/ui/main/totals_table.h"
#include "app/ui/main/usage_figures.h"

namespace pendrel {

namespace {

// "New project…" presetting the client; disabled while the model is busy.
SheetButton* newProjectButton(Dashboard& dashboard, const std::string& client, SheetButton::Kind kind, QWidget* parent) {
  auto* button = new SheetButton(QString::fromUtf8("New project\u2026"), kind, parent);
  button->setObjectName("new-project");
  button->setSymbol("plus");
  holdWhileBusy(*button, dashboard.model());
  QObject::connect(button, &SheetButton::clicked, &dashboard, [&dashboard, client] {
    dashboard.setSheet(Sheet{Sheet::ProjectEditor{std::nullopt, std::nullopt, client}});
  });
  return button;
}

}  // namespace

QWidget* clientPage(Dashboard& dashboard, const std::string& client, const Snapshot& snapshot) {
  auto* page = new QWidget;
  page->setObjectName("client-page");
  auto* column = new QVBoxLayout(page);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(22);
  column->setAlignment(Qt::AlignTop);

  const std::vector<Project> projects = clientProjects(snapshot, client);
  if (projects.empty()) {
    column->addWidget(emptyState("No projects for this client", "folder",
                                 qText("Create the first project for " + client + ".")));
    column->addWidget(newProjectButton(dashboard, client, SheetButton::Kind::primary, page), 0, Qt::AlignLeft);
    return page;
  }

  const TotalsCells cells = totalsCells(totals(projects, snapshot), displayLocale());
  column->addWidget(figureBand({figureCell("Time", qText(cells.time)), figureCell("Agent tokens", qText(cells.tokens)),
                                figureCell("API equivalent", qText(cells.api))},
                               13, 8));

  if (const auto& usage = dashboard.views().providerUsage) {
    std::set<std::string> names;
    for (const Project& project : projects) names.insert(project.name);
    if (QWidget* section = usage(dashboard, snapshot, names)) column->addWidget(section);
  }

  if (snapshot.billing && snapshot.selfClient != client) {
    std::vector<BillingSummary::ClientBill> bills;
    std::copy_if(snapshot.billing->clients.begin(), snapshot.billing->clients.end(), std::back_inserter(bills),
                 [&](const BillingSummary::ClientBill& bill) { return bill.client == client; });
    column->addWidget(billingSection(dashboard, *snapshot.billing, "Billing", bills,
                                     Sheet{Sheet::Billing{BillingEditor::Scope::client, client}}, true));
  }

  auto* heading = new QHBoxLayout;
  heading->addWidget(new HeadingLabel("Projects", 15, page));
  heading->addStretch(1);
  heading->addWidget(newProjectButton(dashboard, client, SheetButton::Kind::secondary, page));
  column->addLayout(heading);

  auto* table = new QWidget(page);
  table->setObjectName("client-projects");
  auto* rows = new QVBoxLayout(table);
  rows->setContentsMargins(0, 0, 0, 0);
  rows->setSpacing(0);
  rows->addWidget(columnHeader("Project"));
  rows->addWidget(divider(table));
  for (const Project& project : projects) {
    rows->addWidget(projectRow(dashboard, project, snapshot));
    rows->addWidget(divider(table));
  }
  column->addWidget(table);
  return page;
}

}  // namespace pendrel
