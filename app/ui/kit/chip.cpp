// Layout and painting of a chip.
#include "app/ui/kit/chip.h"

#include <QPainter>

#include "app/ui/kit/display_text.h"
#include "app/ui/kit/surfaces.h"
#include "app/ui/kit/text_styles.h"

namespace pendrel {

namespace {

constexpr int horizontalPadding = 6;
constexpr int verticalPadding = 2;
constexpr int dotSide = 6;
constexpr int spacing = 4;

}  // namespace

Chip::Chip(const QString& text, Theme::Tint tint, std::optional<QColor> dot, QWidget* parent)
    : QWidget(parent), text_(text), tint_(tint), dot_(dot) {
  setFont(textFont(TextStyle::caption, QFont::Medium));
  setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
}

QSize Chip::sizeHint() const {
  const int lead = dot_ ? dotSide + spacing : 0;
  return {2 * horizontalPadding + lead + fontMetrics().horizontalAdvance(oneLine(text_)),
          2 * verticalPadding + fontMetrics().height()};
}

QSize Chip::minimumSizeHint() const {
  const int lead = dot_ ? dotSide + spacing : 0;
  return {2 * horizontalPadding + lead + fontMetrics().horizontalAdvance(QStringLiteral("\u2026")), sizeHint().height()};
}

QRectF Chip::dotRect() const {
  if (!dot_) return {};
  return {qreal(horizontalPadding), (height() - dotSide) / 2.0, qreal(dotSide), qreal(dotSide)};
}

QRectF Chip::textRect() const {
  const qreal left = horizontalPadding + (dot_ ? dotSide + spacing : 0);
  return {left, qreal(verticalPadding), std::max<qreal>(0, width() - left - horizontalPadding),
          qreal(height() - 2 * verticalPadding)};
}

QString Chip::shownText() const {
  const int room = int(textRect().width());
  return elidedLine(fontMetrics(), text_, room);
}

void Chip::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  painter.setBrush(Theme::fill(tint_).current());
  painter.drawPath(roundedRect(QRectF(rect()), 5));
  if (dot_) {
    painter.setBrush(*dot_);
    painter.drawEllipse(dotRect());
  }
  painter.setPen(Theme::ink(tint_).current());
  painter.drawText(textRect(), Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine, shownText());
}

}  // namespace pendrel
