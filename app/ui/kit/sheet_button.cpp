// The four kinds of sheet button: their colours by state, their size and their painting.
#include "app/ui/kit/sheet_button.h"

#include <QPainter>

#include "app/ui/kit/sheet_theme.h"
#include "app/ui/kit/surfaces.h"
#include "app/ui/kit/text_styles.h"

namespace pendrel {

namespace {

constexpr int buttonHeight = 32;
constexpr qreal radius = 10;

}  // namespace

SheetButton::SheetButton(const QString& text, Kind kind, QWidget* parent) : QAbstractButton(parent), kind_(kind) {
  setText(text);
  setFont(systemFont(13, kind == Kind::primary ? QFont::DemiBold : QFont::Medium));
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  setCursor(Qt::PointingHandCursor);
}

int SheetButton::inset() const { return kind_ == Kind::link ? 6 : 15; }

QSize SheetButton::sizeHint() const { return {fontMetrics().horizontalAdvance(text()) + 2 * inset(), buttonHeight}; }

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
  painter.setPen(textColor());
  painter.drawText(rect().adjusted(inset(), 0, -inset(), 0), Qt::AlignCenter | Qt::TextSingleLine, text());
}

}  // namespace pendrel
