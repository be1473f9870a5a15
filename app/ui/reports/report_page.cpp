// The Reports page's layout and its configuring of the model.
#include "app/ui/reports/report_page.h"

#include <QHBoxLayout>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

#include "app/ui/kit/empty_state.h"
#include "app/ui/reports/report_header_options.h"
#include "app/ui/reports/report_how_options.h"
#include "app/ui/reports/report_model.h"
#include "app/ui/reports/report_page_options.h"
#include "app/ui/reports/report_preview_pane.h"
#include "app/ui/reports/report_what_options.h"

namespace pendrel {

namespace {

bool hasClients(const Snapshot& snapshot) {
  return !snapshot.clients.empty() || std::any_of(snapshot.projects.begin(), snapshot.projects.end(),
                                                  [](const Project& project) { return project.client.has_value(); });
}

// The scrolling column of the option panels, 360 wide and as tall as the page.
QWidget* makeOptionsColumn(ReportModel& report, QWidget* parent) {
  auto* scroll = new QScrollArea(parent);
  scroll->setObjectName("report-options");
  scroll->setFixedWidth(360);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setWidgetResizable(true);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  auto* panels = new QWidget;
  auto* stack = new QVBoxLayout(panels);
  stack->setContentsMargins(0, 0, 8, 24);
  stack->setSpacing(26);
  stack->addWidget(new ReportWhatOptions(report));
  stack->addWidget(new ReportHowOptions(report));
  stack->addWidget(new ReportHeaderOptions(report));
  stack->addWidget(new ReportPageOptions(report));
  // Closed groups stay at the top; a layout alignment would lose the chips' wrapped height.
  stack->addStretch(1);
  scroll->setWidget(panels);
  // The card shows through.
  scroll->viewport()->setAutoFillBackground(false);
  panels->setAutoFillBackground(false);
  return scroll;
}

}  // namespace

ReportPage::ReportPage(ReportModel& report, const Snapshot& snapshot, long long revision, QWidget* parent)
    : QWidget(parent), report_(report), revision_(revision) {
  setObjectName("report-page");
  snapshot_.timezone = snapshot.timezone;
  snapshot_.clients = snapshot.clients;
  snapshot_.projects = snapshot.projects;
  if (!hasClients(snapshot)) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(emptyState("No clients yet", "person.2",
                                 "Create a client and give it a billable project, then come back to build its report.",
                                 this));
    column->addStretch(1);
    return;
  }
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(20);
  optionsColumn_ = makeOptionsColumn(report, this);
  row->addWidget(optionsColumn_);
  previewPane_ = new ReportPreviewPane(report, this);
  row->addWidget(previewPane_, 1);
}

void ReportPage::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  report_.configure(snapshot_, revision_);
}

}  // namespace pendrel
