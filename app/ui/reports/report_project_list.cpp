// The project list's rows, marks and box.
#include "app/ui/reports/report_project_list.h"

#include <QVBoxLayout>

#include "app/ui/kit/project_color.h"
#include "app/ui/kit/sheet_controls.h"
#include "app/ui/kit/sheet_theme.h"
#include "app/ui/kit/surfaces.h"
#include "app/ui/reports/report_model.h"
#include "app/ui/reports/report_option_controls.h"

namespace pendrel {

ReportProjectList::ReportProjectList(ReportModel& report, QWidget* parent) : QWidget(parent), report_(report) {
  setObjectName("report-projects");
  setAccessibleName("Projects");
  auto* stack = new QVBoxLayout(this);
  stack->setContentsMargins(12, 3, 12, 3);
  stack->setSpacing(0);
  follow();
  connect(&report_, &ReportModel::clientsChanged, this, &ReportProjectList::follow);
  connect(&report_, &ReportModel::clientChanged, this, &ReportProjectList::follow);
  connect(&report_, &ReportModel::projectsChanged, this, &ReportProjectList::follow);
}

void ReportProjectList::follow() {
  if (rows_.empty() || report_.projectNames() != names_) rebuild();
  rows_.front()->setChecked(report_.projects().empty());
  for (std::size_t index = 0; index < names_.size(); ++index) {
    rows_[index + 1]->setChecked(report_.includes(names_[index]));
  }
}

void ReportProjectList::rebuild() {
  // A row's own click may lead here, so the old rows go once it has returned.
  while (QLayoutItem* item = layout()->takeAt(0)) {
    if (QWidget* widget = item->widget()) {
      widget->hide();
      widget->deleteLater();
    }
    delete item;
  }
  names_ = report_.projectNames();
  rows_.clear();
  auto* all = new ReportCheckRow("All projects", std::nullopt, false, this);
  connect(all, &QAbstractButton::clicked, this, [this] { report_.selectAllProjects(); });
  layout()->addWidget(all);
  rows_.push_back(all);
  for (const std::string& name : names_) {
    const QString title = QString::fromStdString(name);
    layout()->addWidget(horizontalRule(Theme::hairline, this));
    auto* row = new ReportCheckRow(title, ProjectColor::color(title), false, this);
    connect(row, &QAbstractButton::clicked, this, [this, name] { report_.toggle(name); });
    layout()->addWidget(row);
    rows_.push_back(row);
  }
}

void ReportProjectList::paintEvent(QPaintEvent*) {
  paintSheetBox(this, SheetTheme::field.current(), 10, SheetTheme::border.current());
}

}  // namespace pendrel
