// Filling the main window's Reports slots with the report model and its views.
#include "app/program/report_views.h"

#include "app/ui/kit/page_header.h"
#include "app/ui/main/dashboard.h"
#include "app/ui/main/period_menu.h"
#include "app/ui/reports/report_export_actions.h"
#include "app/ui/reports/report_model.h"
#include "app/ui/reports/report_page.h"

namespace pendrel {

void addReportViews(DashboardViews& views) {
  views.reportModel = [] { return std::make_unique<ReportModel>(ReportModel::standardServices()); };
  views.reportSubtitle = [](QObject& report) {
    const auto* model = qobject_cast<ReportModel*>(&report);
    return model ? model->subtitle() : QString();
  };
  views.reportPage = [](Dashboard& dashboard, QObject& report, const Snapshot& snapshot) -> QWidget* {
    auto* model = qobject_cast<ReportModel*>(&report);
    if (!model) return nullptr;
    auto* page = new ReportPage(*model, snapshot, dashboard.model().revision());
    // The header above the page names the client and period the model shows now.
    const auto follow = [&dashboard, page] {
      QWidget* content = page->parentWidget();
      auto* header = content ? content->findChild<PageHeader*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
      if (header) header->setSubtitle(headerSubtitle(dashboard));
    };
    QObject::connect(model, &ReportModel::clientChanged, page, follow);
    QObject::connect(model, &ReportModel::optionsChanged, page, follow);
    return page;
  };
  views.reportExportActions = [](Dashboard& dashboard, QObject& report) -> QWidget* {
    auto* model = qobject_cast<ReportModel*>(&report);
    return model ? new ReportExportActions(*model, dashboard.model()) : nullptr;
  };
}

}  // namespace pendrel
