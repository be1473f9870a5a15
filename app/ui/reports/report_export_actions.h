// ReportExportActions: the Reports header's "Export CSV" menu and its prominent "Export PDF".
#pragma once

#include <QWidget>

class QShortcut;

namespace pendrel {

class LedgerModel;
class ReportModel;
class SymbolPill;

// Both are enabled, and Ctrl+E exports the PDF, only while the report can be exported; the PDF's not while a PDF
// export still makes its document.
// The key that exports the PDF wherever the focus is on the page.
inline constexpr QKeyCombination exportPdfKey(Qt::ControlModifier, Qt::Key_E);

class ReportExportActions : public QWidget {
  Q_OBJECT

 public:
  ReportExportActions(ReportModel& report, LedgerModel& ledger, QWidget* parent = nullptr);

  SymbolPill* csvMenu() const { return csv_; }
  SymbolPill* pdfButton() const { return pdf_; }
  QShortcut* shortcut() const { return shortcut_; }

 private:
  void refresh();

  ReportModel& report_;
  SymbolPill* csv_;
  SymbolPill* pdf_;
  QShortcut* shortcut_;
};

}  // namespace pendrel
