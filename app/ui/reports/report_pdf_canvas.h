// ReportPdfCanvas: the live preview's pages in a centred column on the preview background.
#pragma once

#include <QWidget>

#include <memory>

#include "app/ui/kit/theme.h"

class QPdfView;

namespace pendrel {

class ReportPreview;

// Shows one preview document at a time in a continuous page view. A new
// document keeps the reader on the same page, at the same spot on it, as far
// as the new one has that page.
class ReportPdfCanvas : public QWidget {
  Q_OBJECT

 public:
  // Behind the pages: #2A2A2E in the dark appearance, #E6E4E0 in the light one.
  static constexpr ThemeColor background = {0x2A2A2E, 0xE6E4E0};

  explicit ReportPdfCanvas(QWidget* parent = nullptr);
  // The view lets go of the document before the document goes.
  ~ReportPdfCanvas() override;

  void setPreview(std::shared_ptr<ReportPreview> preview);
  const std::shared_ptr<ReportPreview>& preview() const { return preview_; }
  QPdfView* view() const { return view_; }

  // The page the view shows at its top edge (0 without pages), and how far
  // down that page the edge lies, as a share of its height.
  int currentPage() const;
  double offsetInPage() const;
  // Scrolls the view to the spot on the page, the page limited to the document's.
  void showSpot(int page, double offset);

  // The layout of the last arrangement: the page width in points, the column and the scale.
  double pageWidth() const { return pageWidth_; }
  double columnWidth() const { return columnWidth_; }
  double scale() const { return scale_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  // Places the view and sets its zoom for the width the canvas has now.
  void arrange();
  // The top of each page in the view's document, in pixels, and its height.
  std::pair<double, double> pageBand(int page) const;

  QPdfView* view_;
  std::shared_ptr<ReportPreview> preview_;
  double pageWidth_ = 595;
  double columnWidth_ = 0;
  double scale_ = 0.1;
};

}  // namespace pendrel
