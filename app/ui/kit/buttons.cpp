// Painting of the pill and circle buttons.
#include "app/ui/kit/buttons.h"

#include <QPainter>

#include "app/ui/kit/shown_text.h"
#include "app/ui/kit/surfaces.h"
#include "app/ui/kit/symbols.h"
#include "app/ui/kit/text_styles.h"
#include "app/ui/kit/theme.h"

namespace pendrel {

PillButton::PillButton(const QString& text, bool prominent, QWidget* parent)
    : QAbstractButton(parent), prominent_(prominent) {
  setPaintedText(*this, text);
  setFont(textFont(TextStyle::callout, QFont::Medium));
  setCursor(Qt::PointingHandCursor);
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize PillButton::sizeHint() const { return {fontMetrics().horizontalAdvance(text()) + 22, 26}; }

qreal PillButton::drawnOpacity() const {
  if (isDown()) return 0.7;
  return isEnabled() ? 1.0 : 0.45;
}

void PillButton::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setOpacity(drawnOpacity());
  paintCapsule(painter, QRectF(rect()), (prominent_ ? Theme::text : Theme::block).current());
  painter.setPen((prominent_ ? Theme::card : Theme::text).current());
  painter.drawText(rect().adjusted(11, 0, -11, 0), Qt::AlignCenter, text());
}

CircleButton::CircleButton(std::string symbol, const QString& title, bool dark, QWidget* parent)
    : QAbstractButton(parent), symbol_(std::move(symbol)), dark_(dark) {
  setAccessibleName(title);
  setToolTip(plainToolTip(title));
  setFixedSize(26, 26);
  setCursor(Qt::PointingHandCursor);
}

void CircleButton::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setOpacity(drawnOpacity());
  painter.setPen(Qt::NoPen);
  painter.setBrush((dark_ ? Theme::sidebarSelected : Theme::block).current());
  painter.drawEllipse(QRectF(rect()));
  QColor ink = dark_ ? QColor(255, 255, 255) : Theme::text.current();
  if (dark_) ink.setAlphaF(0.95f);
  const int side = textFont(TextStyle::callout).pixelSize();
  const QPixmap symbol = Symbols::pixmap(symbol_, ink, side, devicePixelRatioF());
  painter.drawPixmap(QPointF((width() - side) / 2.0, (height() - side) / 2.0), symbol);
}

}  // namespace pendrel
