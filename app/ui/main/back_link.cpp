// Drawing the link button.
#include "app/ui/main/back_link.h"

#include <QPainter>

#include <algorithm>

#include "app/ui/kit/shown_text.h"
#include "app/ui/kit/symbols.h"
#include "app/ui/kit/text_styles.h"
#include "app/ui/kit/theme.h"

namespace pendrel {

namespace {

constexpr int symbolSize = 12;
constexpr int gap = 4;

}  // namespace

BackLink::BackLink(const QString& text, std::string symbol, QWidget* parent)
    : QAbstractButton(parent), symbol_(std::move(symbol)) {
  setPaintedText(*this, text);
  setAccessibleName(text);
  setProperty("symbol", QString::fromStdString(symbol_));
  setCursor(Qt::PointingHandCursor);
  setFont(textFont(TextStyle::body));
}

QSize BackLink::sizeHint() const {
  const QFontMetrics metrics(font());
  return {symbolSize + gap + metrics.horizontalAdvance(text()), std::max(symbolSize, metrics.height())};
}

void BackLink::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  if (isDown()) painter.setOpacity(0.7);
  const QColor color = Theme::accent.current();
  const qreal ratio = devicePixelRatioF();
  QPixmap symbol = Symbols::pixmap(symbol_, color, symbolSize, ratio);
  painter.drawPixmap(QPointF(0, (height() - symbolSize) / 2.0), symbol);
  painter.setPen(color);
  painter.drawText(rect().adjusted(symbolSize + gap, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, text());
}

}  // namespace pendrel
