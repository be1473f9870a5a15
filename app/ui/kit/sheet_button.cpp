// The four kinds of sheet button: their colours by state, their size and their painting.
#include "app/ui/kit/sheet_button.h"

#include <QPainter>

#include <algorithm>

#include "app/ui/kit/sheet_theme.h"
#include "app/ui/kit/shown_text.h"
#include "app/ui/kit/surfaces.h"
#include "app/ui/kit/symbols.h"
#include "app/ui/kit/text_styles.h"

namespace pendrel {

namespace {

constexpr int buttonHeight = 32;
constexpr qreal radius = 10;
constexpr int symbolSize = 13;
constexpr int symbolGap = 5;

}  // namespace

SheetButton::SheetButton(const QString& text, Kind kind, QWidget* parent) : QAbstractButton(parent), kind_(kind) {
  setPaintedText(*this, text);
  setFont(systemFont(13, kind == Kind::primary ? QFont::DemiBold : QFont::Medium));
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  setCursor(Qt::PointingHandCursor);
}

int SheetButton::inset() const { return kind_ == Kind::link ? 6 : 15; }

void SheetButton::setSymbol(std::string symbol) {
  symbol_ = std::move(symbol);
  setProperty("symbol", QString::fromStdString(symbol_));
  updateGeometry();
  update();
}

QSize SheetButton::sizeHint() const {
  const int symbolWidth = symbol_.empty() ? 0 : symbolSize + symbolGap;
  return {fontMetrics().horizontalAdvance(text()) + symbolWidth + 2 * inset(), buttonHeight};
}

QColor SheetButton::textColor() const {
  if (kind_ == Kind::primary) return QColor(Qt::white);
  if (!isEnabled()) return SheetTheme::muted.current();
  if (kind_ == Kind::secondary) return Theme::text.current();
  if (kind_ == Kind::link) return SheetTheme::accent.current();
  return Theme::recording.current();
}

std::optional<QColor> SheetButton::fillColor() const {
  switch (kind_) {
    case Kind::primary: {
      QColor fill = SheetTheme::accent.current();
      if (!isEnabled()) fill.setAlphaF(0.35f);
      return fill;
    }
    case Kind::secondary: return SheetTheme::soft.current();
    case Kind::link:
    case Kind::destructive: break;
  }
  return std::nullopt;
}

void SheetButton::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setOpacity(drawnOpacity());
  if (const std::optional<QColor> fill = fillColor()) {
    painter.setPen(Qt::NoPen);
    painter.setBrush(*fill);
    painter.drawPath(roundedRect(QRectF(rect()), radius));
  }
  QRect content = rect().adjusted(inset(), 0, -inset(), 0);
  if (!symbol_.empty()) {
    const int width = symbolSize + symbolGap + fontMetrics().horizontalAdvance(text());
    const int left = content.left() + std::max(0, (content.width() - width) / 2);
    const QRect place(left, (height() - symbolSize) / 2, symbolSize, symbolSize);
    painter.drawPixmap(place, Symbols::pixmap(symbol_, textColor(), symbolSize, devicePixelRatioF()));
    content.setLeft(place.right() + 1 + symbolGap);
    content.setWidth(width - symbolSize - symbolGap);
  }
  painter.setPen(textColor());
  painter.drawText(content, Qt::AlignCenter | Qt::TextSingleLine, text());
}

}  // namespace pendrel
