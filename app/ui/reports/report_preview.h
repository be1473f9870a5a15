// ReportPreview: a rendered report's PDF opened for showing, with the bytes and the buffer it reads.
#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QPdfDocument>

namespace pendrel {

// The document reads from the buffer over the bytes for as long as it lives,
// so the three live and die together. GUI thread only.
class ReportPreview {
 public:
  explicit ReportPreview(QByteArray bytes);
  ReportPreview(const ReportPreview&) = delete;
  ReportPreview& operator=(const ReportPreview&) = delete;

  QPdfDocument& document() { return document_; }
  // Whether the bytes opened as a PDF.
  bool opened() const { return document_.status() == QPdfDocument::Status::Ready; }
  int pageCount() const { return document_.pageCount(); }

 private:
  QByteArray bytes_;
  QBuffer buffer_;
  QPdfDocument document_;
};

}  // namespace pendrel
