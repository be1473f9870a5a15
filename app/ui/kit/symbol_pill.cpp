// Painting the pill's text with its symbol.
#include "app/ui/kit/symbol_pill.h"

#include <QPainter>

#include "app/ui/kit/surfaces.h"
#include "app/ui/kit/symbols.h"
#include "app/ui/kit/text_styles.h"
#include "app/ui/kit/theme.h"

namespace pendrel {

namespace {

constexpr int padding = 11;
// Between the symbol and the text: a leading symbol stands as a label's icon, a trailing one as a menu's chevron.
int gap(SymbolPill::Place place) { return place == SymbolPill::Place::leading ? 6 : 4; }

}  // namespace

SymbolPill::SymbolPill(const QString& text, std::string symbol, Place place, bool prominent, QWidget* parent)
    : PillButton(text, prominent, parent), symbol_(std::move(symbol)), place_(place) {
  setProperty("symbol", QString::fromStdString(symbol_));
}

int SymbolPill::symbolSide() const {
  return textFont(place_ == Place::leading ? TextStyle::callout : TextStyle::caption2).pixelSize();
}

QSize SymbolPill::sizeHint() const {
  return {textWidth() + symbolSide() + gap(place_) + 2 * padding, 26};
}

int SymbolPill::textRoom() const { return width() - symbolSide() - gap(place_) - 2 * padding; }

void SymbolPill::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setOpacity(drawnOpacity());
  paintCapsule(painter, QRectF(rect()), (prominent() ? Theme::text : Theme::block).current());
  const QColor ink = (prominent() ? Theme::card : Theme::text).current();
  const int side = symbolSide();
  const QString shown = shownText();
  const int drawnWidth = fontMetrics().horizontalAdvance(shown);
  const int left = (width() - drawnWidth - side - gap(place_)) / 2;
  const int symbolX = place_ == Place::leading ? left : left + drawnWidth + gap(place_);
  const int textX = place_ == Place::leading ? left + side + gap(place_) : left;
  painter.drawPixmap(QPointF(symbolX, (height() - side) / 2.0),
                     Symbols::pixmap(symbol_, ink, side, devicePixelRatioF()));
  painter.setPen(ink);
  painter.drawText(QRect(textX, 0, drawnWidth + 1, height()), Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine,
                   shown);
}

}  // namespace pendrel
