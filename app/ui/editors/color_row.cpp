// Drawing the project sheet's colour buttons.
#include "app/ui/editors/color_row.h"

#include <QPainter>
#include <QPainterPath>

#include "app/ui/kit/sheet_theme.h"
#include "app/ui/kit/text_styles.h"

namespace pendrel {

AutoColorButton::AutoColorButton(QWidget* parent) : QAbstractButton(parent) {
  setText(QStringLiteral("Auto"));
  setFont(systemFont(12, QFont::Medium));
  setCursor(Qt::PointingHandCursor);
}

void AutoColorButton::setActive(bool active) {
  active_ = active;
  update();
}

QSize AutoColorButton::sizeHint() const { return {QFontMetrics(font()).horizontalAdvance(text()) + 20, 24}; }

void AutoColorButton::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const QRectF capsule = QRectF(rect()).adjusted(0.75, 0.75, -0.75, -0.75);
  const qreal radius = capsule.height() / 2;
  const QColor accent = SheetTheme::accent.current();
  if (active_) {
    QColor fill = accent;
    fill.setAlphaF(0.1f);
    painter.setBrush(fill);
    painter.setPen(QPen(accent, 1.5));
  } else {
    painter.setBrush(SheetTheme::soft.current());
    painter.setPen(Qt::NoPen);
  }
  painter.drawRoundedRect(capsule, radius, radius);
  painter.setPen(active_ ? accent : Theme::text.current());
  painter.drawText(rect(), Qt::AlignCenter, text());
}

ColorCircle::ColorCircle(const QColor& color, const QString& tip, QWidget* parent)
    : QAbstractButton(parent), color_(color) {
  setToolTip(tip);
  setAccessibleName(tip);
  setFixedSize(24, 24);
  setCursor(Qt::PointingHandCursor);
}

void ColorCircle::setColor(const QColor& color) {
  color_ = color;
  update();
}

void ColorCircle::setSelected(bool selected) {
  selected_ = selected;
  update();
}

void ColorCircle::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  painter.setBrush(color_);
  painter.drawEllipse(QRectF(2, 2, 20, 20));
  if (!selected_) return;
  painter.setBrush(Qt::NoBrush);
  painter.setPen(QPen(Theme::text.current(), 2));
  painter.drawEllipse(QRectF(1, 1, 22, 22));
}

}  // namespace pendrel
