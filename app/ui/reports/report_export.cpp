// The report model's exports: PDF and the two CSV files, built afresh and written in one step.
#include "app/ui/reports/report_model.h"

#include <QSaveFile>

#include "app/model/core/display_format.h"
#include "app/ui/reports/core/report_builder.h"
#include "app/ui/reports/core/report_csv.h"
#include "app/ui/reports/core/report_file_name.h"
#include "app/ui/reports/core/report_strings.h"

namespace pendrel {

void ReportModel::exportPDF(LedgerModel& ledger) {
  if (!canExport() || !data_) return;
  // Built again, so the file carries the moment of the export and any change still waiting to render.
  const ReportRendering rendering = ReportRendering::make(*data_, options_, services_.clock());
  if (rendering.pdf.isEmpty()) {
    ledger.setError("Quillfen couldn\u2019t create the PDF.");
    return;
  }
  save(rendering.pdf, "pdf", "", "PDF exported", ledger);
}

void ReportModel::exportCSV(bool raw, LedgerModel& ledger) {
  if (!canExport() || !data_) return;
  std::string csv;
  if (raw) {
    csv = ReportCSV::raw(*data_, options_.csvSeparator);
  } else {
    const ReportDocument document = ReportBuilder::build(*data_, options_, services_.clock(),
                                                         [](std::string_view id) { return providerName(id); });
    csv = ReportCSV::report(document, ReportStrings(document), options_.csvSeparator);
  }
  save(QByteArray::fromStdString(csv), "csv", raw ? "-entries" : "", "CSV exported", ledger);
}

QString ReportModel::fileName(const char* extension, const char* suffix) const {
  const std::string first = data_ ? data_->start : customDays().first;
  return QString::fromStdString(ReportFileName::make(client_, first, suffix, extension));
}

void ReportModel::save(const QByteArray& bytes, const char* extension, const char* suffix, const char* notice,
                       LedgerModel& ledger) {
  const std::optional<QString> path =
      services_.chooseDestination({fileName(extension, suffix), QString::fromLatin1(extension)});
  if (!path) return;
  QSaveFile file(*path);
  // Written beside the destination and moved over it only when complete.
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
    ledger.setError(file.errorString().toStdString());
    return;
  }
  ledger.setNotice(notice);
}

}  // namespace pendrel
