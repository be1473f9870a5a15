// The save dialog of the CSV export and the atomic write of the command's output.
#include "app/ui/main/csv_export_panel.h"

#include <QFileDialog>
#include <QSaveFile>

#include <stdexcept>

#include "app/model/core/snapshot.h"
#include "app/navigation/csv_export.h"
#include "app/ui/main/dashboard.h"

namespace pendrel {

namespace {

QString text(std::string_view value) { return QString::fromUtf8(value.data(), qsizetype(value.size())); }

}  // namespace

void writeExport(const QString& path, const std::string& bytes) {
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes.data(), qint64(bytes.size())) != qint64(bytes.size()) ||
      !file.commit()) {
    throw std::runtime_error(file.errorString().toStdString());
  }
}

void exportCSV(Dashboard& dashboard, const Snapshot& snapshot) {
  std::vector<std::string> arguments = CSVExport::arguments(snapshot, dashboard.page());
  // The desktop's own dialogs cannot be given the accept button's title.
  QFileDialog dialog(&dashboard);
  dialog.setObjectName("csv-export");
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setNameFilter("CSV (*.csv)");
  dialog.setDefaultSuffix("csv");
  dialog.selectFile(QString::fromStdString(CSVExport::fileName(snapshot)));
  dialog.setLabelText(QFileDialog::Accept, text(CSVExport::prompt));
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
  const QString path = dialog.selectedFiles().constFirst();

  LedgerModel& model = dashboard.model();
  model.perform(std::string(CSVExport::busy), [&model, arguments = std::move(arguments), path](LedgerModel::Done done) {
    model.run(arguments, [&model, path, done](const Ledger::Outcome& outcome) {
      try {
        writeExport(path, outcome.bytes());
      } catch (...) {
        done(std::current_exception());
        return;
      }
      model.setNotice(std::string(CSVExport::notice));
      done(nullptr);
    });
  });
}

}  // namespace pendrel
