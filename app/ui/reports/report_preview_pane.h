// ReportPreviewPane: the status strip over the preview body, on a rounded block.
#pragma once

#include <QWidget>

class QStackedLayout;

namespace pendrel {

class ReportModel;
class ReportPdfCanvas;
class ReportStatusStrip;

// The body shows the first that applies: the load error with "Try again",
// the period error, the PDF, the empty report's notice, or the progress of
// the first build. The PDF canvas is kept across renders.
class ReportPreviewPane : public QWidget {
  Q_OBJECT

 public:
  explicit ReportPreviewPane(ReportModel& report, QWidget* parent = nullptr);

  ReportStatusStrip* strip() const { return strip_; }
  ReportPdfCanvas* canvas() const { return canvas_; }
  // The body's widget now shown.
  QWidget* body() const;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void refresh();
  // A notice padded 24 on either side, at the body's top left.
  QWidget* padded(QWidget* notice);

  ReportModel& report_;
  ReportStatusStrip* strip_;
  QStackedLayout* body_;
  ReportPdfCanvas* canvas_;
  // The notice or progress shown instead of the canvas, rebuilt with each change.
  QWidget* standIn_ = nullptr;
};

}  // namespace pendrel
