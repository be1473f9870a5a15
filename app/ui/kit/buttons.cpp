// Painting of the pill and circle buttons.
#include "app/ui/kit/buttons.h"

#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>

#include "app/ui/kit/display_text.h"
#include "app/ui/kit/shown_text.h"
#include "app/ui/kit/surfaces.h"
#include "app/ui/kit/symbols.h"
#include "app/ui/kit/text_styles.h"
#include "app/ui/kit/theme.h"

namespace pendrel {

namespace {

// Between the capsule's edge and its text.
constexpr int pillPadding = 11;

}  // namespace

int widestPillText(const QFontMetrics& metrics) {
  constexpr int characters = 30;
  return metrics.averageCharWidth() * characters;
}

PillButton::PillButton(const QString& text, bool prominent, QWidget* parent)
    : QAbstractButton(parent), prominent_(prominent) {
  setPaintedText(*this, text);
  setFont(textFont(TextStyle::callout, QFont::Medium));
  setCursor(Qt::PointingHandCursor);
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize PillButton::sizeHint() const { return {textWidth() + 2 * pillPadding, 26}; }

int PillButton::textWidth() const {
  return std::min(fontMetrics().horizontalAdvance(oneLine(text())), widestPillText(fontMetrics()));
}

int PillButton::textRoom() const { return width() - 2 * pillPadding; }

QString PillButton::shownText() const { return elidedLine(fontMetrics(), text(), std::max(textRoom(), 0)); }

bool PillButton::event(QEvent* event) {
  if (event->type() == QEvent::ToolTip && toolTip().isEmpty() && shownText() != oneLine(text())) {
    QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), plainToolTip(text()), this);
    return true;
  }
  return QAbstractButton::event(event);
}

qreal PillButton::drawnOpacity() const {
  if (isDown()) return 0.7;
  return isEnabled() ? 1.0 : 0.45;
}

void PillButton::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setOpacity(drawnOpacity());
  paintCapsule(painter, QRectF(rect()), (prominent_ ? Theme::text : Theme::block).current());
  painter.setPen((prominent_ ? Theme::card : Theme::text).current());
  painter.drawText(rect().adjusted(pillPadding, 0, -pillPadding, 0), Qt::AlignCenter | Qt::TextSingleLine,
                   shownText());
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
