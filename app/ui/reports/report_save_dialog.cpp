// The export's file dialog.
#include "app/ui/reports/report_save_dialog.h"

#include <QApplication>
#include <QFileDialog>

namespace pendrel {

std::optional<QString> chooseReportDestination(const ReportModel::SaveRequest& request) {
  QFileDialog dialog(QApplication::activeWindow());
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setLabelText(QFileDialog::Accept, QStringLiteral("Export"));
  dialog.setNameFilter(QStringLiteral("*.") + request.extension);
  dialog.setDefaultSuffix(request.extension);
  dialog.selectFile(request.suggestedName);
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  const QStringList chosen = dialog.selectedFiles();
  if (chosen.isEmpty()) return std::nullopt;
  return chosen.front();
}

}  // namespace pendrel
