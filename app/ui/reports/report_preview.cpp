// Opening the rendered bytes as a PDF document.
#include "app/ui/reports/report_preview.h"

namespace pendrel {

ReportPreview::ReportPreview(QByteArray bytes) : bytes_(std::move(bytes)), buffer_(&bytes_) {
  buffer_.open(QIODevice::ReadOnly);
  document_.load(&buffer_);
}

}  // namespace pendrel
