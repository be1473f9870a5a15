// The preview pane and its five body cases.
#include "app/ui/reports/report_preview_pane.h"

#include <QPainter>
#include <QStackedLayout>
#include <QVBoxLayout>

#include "app/ui/kit/buttons.h"
#include "app/ui/kit/busy_indicator.h"
#include "app/ui/kit/empty_state.h"
#include "app/ui/kit/surfaces.h"
#include "app/ui/reports/report_model.h"
#include "app/ui/reports/report_pdf_canvas.h"
#include "app/ui/reports/report_status_strip.h"

namespace pendrel {

namespace {

constexpr qreal radius = 12;

}  // namespace

ReportPreviewPane::ReportPreviewPane(ReportModel& report, QWidget* parent)
    : QWidget(parent), report_(report), strip_(new ReportStatusStrip(report, this)), canvas_(new ReportPdfCanvas) {
  setObjectName("report-preview-pane");
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  column->addWidget(strip_);
  auto* hairline = new FilledSurface(Theme::hairline, this);
  hairline->setFixedHeight(1);
  column->addWidget(hairline);
  auto* body = new QWidget(this);
  body_ = new QStackedLayout(body);
  body_->addWidget(canvas_);
  column->addWidget(body, 1);
  for (auto changed : {&ReportModel::loadErrorChanged, &ReportModel::rangeErrorChanged, &ReportModel::previewChanged,
                       &ReportModel::renderingChanged, &ReportModel::optionsChanged}) {
    connect(&report_, changed, this, &ReportPreviewPane::refresh);
  }
  refresh();
}

QWidget* ReportPreviewPane::body() const { return body_->currentWidget(); }

QWidget* ReportPreviewPane::padded(QWidget* notice) {
  auto* holder = new QWidget;
  auto* layout = new QVBoxLayout(holder);
  layout->setContentsMargins(24, 0, 24, 0);
  layout->addWidget(notice);
  layout->addStretch(1);
  return holder;
}

void ReportPreviewPane::refresh() {
  QWidget* shown = nullptr;
  if (const auto& error = report_.loadError()) {
    auto* stack = new QWidget;
    auto* layout = new QVBoxLayout(stack);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
    layout->addWidget(emptyState(QString::fromUtf8("Quillfen couldn\u2019t build this report"),
                                 "exclamationmark.triangle", QString::fromStdString(*error), stack));
    auto* retry = new PillButton("Try again", false, stack);
    connect(retry, &PillButton::clicked, &report_, &ReportModel::fetch);
    layout->addWidget(retry, 0, Qt::AlignLeft);
    shown = padded(stack);
  } else if (report_.rangeError()) {
    shown = padded(emptyState("Choose a valid period", "calendar", "The last day must be on or after the first day."));
  } else if (report_.preview() && report_.hasContent()) {
    canvas_->setPreview(report_.preview());
    shown = canvas_;
  } else if (report_.rendering()) {
    shown = padded(emptyState(report_.options().billableOnly ? "No billable work in this period" : "No work in this period",
                              "doc.text", "Choose another period or other projects, or include non-billable work."));
  } else {
    auto* centred = new QWidget;
    auto* layout = new QVBoxLayout(centred);
    layout->addWidget(busyRow(QString::fromUtf8("Building the report\u2026"), centred), 0, Qt::AlignCenter);
    shown = centred;
  }
  if (shown != canvas_) {
    body_->addWidget(shown);
    shown->setObjectName("report-body");
  }
  body_->setCurrentWidget(shown);
  // Later: the stand-in may hold the "Try again" button whose click led here.
  if (standIn_ != shown) {
    if (QWidget* old = std::exchange(standIn_, shown == canvas_ ? nullptr : shown)) old->deleteLater();
  }
}

void ReportPreviewPane::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.fillPath(roundedRect(QRectF(rect()), radius), Theme::block.current());
}

void ReportPreviewPane::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // What the body shows stays inside the rounded corners.
  setMask(QRegion(roundedRect(QRectF(rect()), radius).toFillPolygon().toPolygon()));
}

}  // namespace pendrel
