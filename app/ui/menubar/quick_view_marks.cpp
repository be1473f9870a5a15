#include "app/ui/menubar/quick_view_marks.h"

#include <QPainter>
#include <QPainterPath>

#include "app/ui/kit/project_color.h"
#include "app/ui/kit/shown_text.h"
#include "app/ui/kit/theme.h"

namespace pendrel {

QColor timeColor(const QuickView::ProjectTime& time) {
  if (!time.project) return PlatformColors::orange.current();
  return ProjectColor::color(QString::fromStdString(*time.project));
}

GlanceBar::GlanceBar(std::vector<QuickView::ProjectTime> times, QWidget* parent)
    : QWidget(parent), times_(std::move(times)) {
  setFixedHeight(6);
  setToolTip(plainToolTip(QString::fromStdString(QuickView::barHelp(times_))));
}

void GlanceBar::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  const std::vector<double> widths = QuickView::barWidths(times_, width());
  double x = 0;
  for (std::size_t i = 0; i < widths.size(); ++i) {
    painter.setBrush(timeColor(times_[i]));
    painter.drawRoundedRect(QRectF(x, 0, widths[i], height()), height() / 2.0, height() / 2.0);
    x += widths[i] + 2;
  }
}

ShareRow::ShareRow(QColor color, double share, QWidget* parent) : QWidget(parent), color_(color), share_(share) {}

void ShareRow::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  QColor faint = color_;
  faint.setAlphaF(0.35f);
  painter.setBrush(faint);
  painter.drawRoundedRect(QRectF(0, height() - 2, width() * share_, 2), 1, 1);
}

}  // namespace pendrel
