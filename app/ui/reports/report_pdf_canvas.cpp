// The preview canvas: its column, the page view's zoom and the reader's place across documents.
#include "app/ui/reports/report_pdf_canvas.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPdfDocument>
#include <QPdfView>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>

#include <algorithm>
#include <cmath>

#include "app/ui/reports/core/report_preview_geometry.h"
#include "app/ui/reports/report_preview.h"

namespace pendrel {

namespace {

// The page view draws a point as this many pixels at zoom 1.
double screenResolution() { return QGuiApplication::primaryScreen()->logicalDotsPerInch() / 72.0; }

}  // namespace

ReportPdfCanvas::ReportPdfCanvas(QWidget* parent) : QWidget(parent), view_(new QPdfView(this)) {
  setAccessibleName("Report preview");
  view_->setPageMode(QPdfView::PageMode::MultiPage);
  view_->setZoomMode(QPdfView::ZoomMode::Custom);
  // Pages stand apart, as sheets of paper do.
  view_->setPageSpacing(8);
  // Four on either side: the column's 8 beside the page.
  view_->setDocumentMargins(QMargins(4, 4, 4, 4));
  view_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  view_->setFrameShape(QFrame::NoFrame);
  view_->setAutoFillBackground(false);
}

ReportPdfCanvas::~ReportPdfCanvas() { view_->setDocument(nullptr); }

void ReportPdfCanvas::setPreview(std::shared_ptr<ReportPreview> preview) {
  if (preview == preview_) {
    arrange();
    return;
  }
  const bool hadDocument = preview_ && view_->document();
  const int page = hadDocument ? currentPage() : 0;
  const double offset = hadDocument ? offsetInPage() : 0;
  // The old document stays alive until the view has let go of it.
  const std::shared_ptr<ReportPreview> old = std::exchange(preview_, std::move(preview));
  view_->setDocument(preview_ ? &preview_->document() : nullptr);
  arrange();
  // The page view's own jump goes to the top of a page whatever spot it is given, so the spot is scrolled to here.
  if (hadDocument && preview_ && preview_->pageCount() > 0) showSpot(page, offset);
}

void ReportPdfCanvas::arrange() {
  std::optional<double> first;
  if (preview_ && preview_->pageCount() > 0) first = preview_->document().pagePointSize(0).width();
  pageWidth_ = ReportPreviewGeometry::pageWidth(first);
  columnWidth_ = ReportPreviewGeometry::columnWidth(pageWidth_, width());
  scale_ = ReportPreviewGeometry::scale(columnWidth_, pageWidth_);
  const int column = static_cast<int>(std::lround(columnWidth_));
  // The column is centred; the scroll bar stands beside it, so that it covers no part of a page.
  const int bar = view_->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, view_);
  view_->setGeometry((width() - column) / 2, 0, column + bar, height());
  const double zoom = ReportPreviewGeometry::zoom(scale_, screenResolution() * 72);
  if (std::abs(view_->zoomFactor() - zoom) > 0.001) view_->setZoomFactor(zoom);
}

std::pair<double, double> ReportPdfCanvas::pageBand(int page) const {
  // As the page view lays out its pages: one under the other from the top margin, a spacing apart.
  const QPdfDocument* document = view_->document();
  double top = view_->documentMargins().top();
  const double pixels = screenResolution() * view_->zoomFactor();
  for (int index = 0; index < page; ++index) {
    top += QSizeF(document->pagePointSize(index) * pixels).toSize().height() + view_->pageSpacing();
  }
  return {top, double(QSizeF(document->pagePointSize(page) * pixels).toSize().height())};
}

int ReportPdfCanvas::currentPage() const {
  const QPdfDocument* document = view_->document();
  if (!document || document->pageCount() == 0) return 0;
  const int edge = view_->verticalScrollBar()->value();
  int page = 0;
  while (page + 1 < document->pageCount() && pageBand(page + 1).first <= edge) ++page;
  return page;
}

double ReportPdfCanvas::offsetInPage() const {
  const QPdfDocument* document = view_->document();
  if (!document || document->pageCount() == 0) return 0;
  const auto [top, height] = pageBand(currentPage());
  return height > 0 ? std::clamp((view_->verticalScrollBar()->value() - top) / height, 0.0, 1.0) : 0;
}

void ReportPdfCanvas::showSpot(int page, double offset) {
  const QPdfDocument* document = view_->document();
  if (!document || document->pageCount() == 0) return;
  const auto [top, height] = pageBand(std::clamp(page, 0, document->pageCount() - 1));
  view_->verticalScrollBar()->setValue(static_cast<int>(std::lround(top + offset * height)));
}

void ReportPdfCanvas::paintEvent(QPaintEvent*) {
  const QColor colour = background.current();
  QPainter(this).fillRect(rect(), colour);
  // The page view fills around its pages with its palette's dark role.
  if (view_->palette().color(QPalette::Dark) != colour) {
    QPalette palette = view_->palette();
    palette.setColor(QPalette::Dark, colour);
    view_->setPalette(palette);
  }
}

void ReportPdfCanvas::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  arrange();
}

}  // namespace pendrel
