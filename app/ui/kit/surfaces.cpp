// Card, block and filled surfaces, and the capsule behind the toolbar's pills.
#include "app/ui/kit/surfaces.h"

#include <QPainter>
#include <QRegion>

namespace pendrel {

QPainterPath roundedRect(const QRectF& rect, qreal radius) {
  QPainterPath path;
  const qreal r = std::min({radius, rect.width() / 2, rect.height() / 2});
  path.addRoundedRect(rect, r, r);
  return path;
}

void paintCapsule(QPainter& painter, const QRectF& rect, const QColor& fill) {
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  painter.setBrush(fill);
  painter.drawPath(roundedRect(rect, rect.height() / 2));
  painter.restore();
}

namespace {

void paintRounded(QWidget* widget, const ThemeColor& color, qreal radius) {
  QPainter painter(widget);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  painter.setBrush(color.current());
  painter.drawPath(roundedRect(QRectF(widget->rect()), radius));
}

}  // namespace

CardSurface::CardSurface(QWidget* parent) : QWidget(parent) {}

void CardSurface::paintEvent(QPaintEvent*) { paintRounded(this, Theme::card, Theme::cardRadius); }

void CardSurface::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  setMask(QRegion(roundedRect(QRectF(rect()), Theme::cardRadius).toFillPolygon().toPolygon()));
}

BlockSurface::BlockSurface(qreal radius, QWidget* parent) : QWidget(parent), radius_(radius) {}

void BlockSurface::paintEvent(QPaintEvent*) { paintRounded(this, Theme::block, radius_); }

FilledSurface::FilledSurface(ThemeColor color, QWidget* parent) : QWidget(parent), color_(color) {}

void FilledSurface::paintEvent(QPaintEvent*) { QPainter(this).fillRect(rect(), color_.current()); }

FilledSurface* horizontalRule(ThemeColor color, QWidget* parent) {
  auto* rule = new FilledSurface(color, parent);
  rule->setFixedHeight(1);
  return rule;
}

}  // namespace pendrel
