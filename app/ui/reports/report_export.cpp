// The report model's exports: PDF and the two CSV files, each written in one step; the PDF made off the GUI thread.
#include "app/ui/reports/report_model.h"

#include <QSaveFile>

#include "app/model/core/display_format.h"
#include "app/ui/reports/core/report_builder.h"
#include "app/ui/reports/core/report_csv.h"
#include "app/ui/reports/core/report_file_name.h"
#include "app/ui/reports/core/report_strings.h"

namespace pendrel {

void ReportModel::exportPDF(LedgerModel& ledger) {
  if (!canExport() || !data_ || pdfExport_) return;
  auto job = std::make_shared<PdfExport>(PdfExport{&ledger, std::nullopt, std::nullopt});
  pdfExport_ = job;
  // The file carries the moment of the export and any change still waiting to render: the preview's bytes stand
  // for a new rendering only when none waits and they read as made now. A year's document takes seconds to make,
  // so a new one is made on the pool while the user picks the destination.
  const std::int64_t now = services_.clock();
  if (!updating_ && rendering_ && rendering_->readsAsOf(now)) {
    job->bytes = rendering_->pdf;
  } else {
    setExportingPdf(true);
    render(data_, options_, now, [this, job](ReportRendering rendering) {
      job->bytes = std::move(rendering.pdf);
      if (pdfExport_ == job) finishPdfExport();
    });
  }
  job->path = destination("pdf", "");
  if (!job->path) {
    pdfExport_.reset();
    setExportingPdf(false);
    return;
  }
  finishPdfExport();
}

void ReportModel::finishPdfExport() {
  if (!pdfExport_ || !pdfExport_->bytes || !pdfExport_->path) return;
  const std::shared_ptr<PdfExport> job = std::exchange(pdfExport_, nullptr);
  if (exportingPdf_) setExportingPdf(false);
  if (job->bytes->isEmpty()) {
    job->ledger->setError("Quillfen couldn\u2019t create the PDF.");
    return;
  }
  write(*job->path, *job->bytes, "PDF exported", *job->ledger);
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
  if (const std::optional<QString> path = destination("csv", raw ? "-entries" : "")) {
    write(*path, QByteArray::fromStdString(csv), "CSV exported", ledger);
  }
}

QString ReportModel::fileName(const char* extension, const char* suffix) const {
  const std::string first = data_ ? data_->start : customDays().first;
  return QString::fromStdString(ReportFileName::make(client_, first, suffix, extension));
}

std::optional<QString> ReportModel::destination(const char* extension, const char* suffix) {
  return services_.chooseDestination({fileName(extension, suffix), QString::fromLatin1(extension)});
}

void ReportModel::write(const QString& path, const QByteArray& bytes, const char* notice, LedgerModel& ledger) {
  QSaveFile file(path);
  // Written beside the destination and moved over it only when complete.
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
    ledger.setError(file.errorString().toStdString());
    return;
  }
  ledger.setNotice(notice);
}

}  // namespace pendrel
