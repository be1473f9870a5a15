// The export actions and their shortcut.
#include "app/ui/reports/report_export_actions.h"

#include <QHBoxLayout>
#include <QMenu>
#include <QShortcut>

#include "app/model/ledger_model.h"
#include "app/ui/kit/bounded_menu.h"
#include "app/ui/kit/symbol_pill.h"
#include "app/ui/reports/report_model.h"

namespace pendrel {

ReportExportActions::ReportExportActions(ReportModel& report, LedgerModel& ledger, QWidget* parent)
    : QWidget(parent),
      report_(report),
      csv_(new SymbolPill("Export CSV", "chevron.down", SymbolPill::Place::trailing, false, this)),
      pdf_(new SymbolPill("Export PDF", "arrow.down.doc", SymbolPill::Place::leading, true, this)),
      shortcut_(new QShortcut(QKeySequence(exportPdfKey), pdf_)) {
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(6);

  csv_->setObjectName("export-csv");
  csv_->setAccessibleName("Export CSV");
  csv_->setToolTip("Export the report lines, or every raw entry, as a spreadsheet");
  auto* menu = new BoundedMenu(csv_);
  menu->setObjectName("export-csv-menu");
  connect(menu->addAction("Report rows"), &QAction::triggered, this,
          [&report, &ledger] { report.exportCSV(false, ledger); });
  connect(menu->addAction("Raw entries"), &QAction::triggered, this,
          [&report, &ledger] { report.exportCSV(true, ledger); });
  connect(csv_, &SymbolPill::clicked, menu, [this, menu] { menu->popup(csv_->mapToGlobal(QPoint(0, csv_->height()))); });
  row->addWidget(csv_);

  pdf_->setObjectName("export-pdf");
  pdf_->setToolTip("Export the report as a PDF (Ctrl+E)");
  connect(pdf_, &SymbolPill::clicked, this, [&report, &ledger] { report.exportPDF(ledger); });
  // Only while the button is in a shown window, and so only while the Reports page is.
  shortcut_->setContext(Qt::WindowShortcut);
  connect(shortcut_, &QShortcut::activated, this, [&report, &ledger] { report.exportPDF(ledger); });
  row->addWidget(pdf_);

  for (auto changed : {&ReportModel::dataChanged, &ReportModel::renderingChanged, &ReportModel::loadingChanged,
                       &ReportModel::loadErrorChanged, &ReportModel::rangeErrorChanged,
                       &ReportModel::exportingPdfChanged}) {
    connect(&report_, changed, this, &ReportExportActions::refresh);
  }
  refresh();
}

void ReportExportActions::refresh() {
  const bool enabled = report_.canExport();
  csv_->setEnabled(enabled);
  // One PDF at a time: the button rests while the last one's document is still being made.
  pdf_->setEnabled(enabled && !report_.exportingPdf());
  shortcut_->setEnabled(enabled && !report_.exportingPdf());
}

}  // namespace pendrel
