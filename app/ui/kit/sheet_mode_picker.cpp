// Layout and painting of the mode picker and its cards.
#include "app/ui/kit/sheet_mode_picker.h"

#include <QHBoxLayout>
#include <QPainter>

#include "app/ui/kit/display_text.h"
#include "app/ui/kit/sheet_controls.h"
#include "app/ui/kit/sheet_theme.h"
#include "app/ui/kit/shown_text.h"
#include "app/ui/kit/surfaces.h"
#include "app/ui/kit/symbols.h"
#include "app/ui/kit/text_styles.h"

namespace pendrel {

namespace {

constexpr int iconSide = 13;
constexpr int iconGap = 5;
constexpr int lineGap = 2;

QFont titleFont() { return systemFont(13, QFont::DemiBold); }
QFont detailFont() { return systemFont(11); }

// A 1-wide line as tall as the row it stands in.
class Separator : public QWidget {
 public:
  explicit Separator(QWidget* parent) : QWidget(parent) {
    setFixedWidth(1);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Ignored);
  }

 protected:
  void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), SheetTheme::border.current()); }
};

}  // namespace

SheetModeCard::SheetModeCard(const SheetModeOption& option, QWidget* parent)
    : QAbstractButton(parent), detail_(option.detail), icon_(option.icon) {
  setPaintedText(*this, option.title);
  setCheckable(true);
  setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
  setAccessibleDescription(option.detail);
}

QColor SheetModeCard::titleColor() const { return (current() ? Theme::text : SheetTheme::label).current(); }

QSize SheetModeCard::sizeHint() const {
  const QFontMetrics title(titleFont());
  const QFontMetrics detail(detailFont());
  const int width = std::max(iconSide + iconGap + title.horizontalAdvance(text()), detail.horizontalAdvance(detail_));
  return {width + 8, 8 + title.height() + lineGap + detail.height() + 8};
}

QSize SheetModeCard::minimumSizeHint() const { return {8, sizeHint().height()}; }

void SheetModeCard::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  if (current()) {
    painter.setPen(Qt::NoPen);
    painter.setBrush(SheetTheme::fieldFocused.current());
    painter.drawPath(roundedRect(QRectF(rect()), 9));
    QColor edge = Theme::text.current();
    edge.setAlphaF(0.55f);
    painter.setPen(QPen(edge, 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(roundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8.5));
  }
  const QRect inner = rect().adjusted(4, 8, -4, -8);
  const QFontMetrics titleMetrics(titleFont());
  const QFontMetrics detailMetrics(detailFont());
  const int top = inner.top() + (inner.height() - titleMetrics.height() - lineGap - detailMetrics.height()) / 2;

  // The symbol and the title are one centred line, cut at the end when too long.
  const QString title =
      elidedLine(titleMetrics, text(), std::max(0, inner.width() - iconSide - iconGap));
  const int lineWidth = iconSide + iconGap + titleMetrics.horizontalAdvance(title);
  const int left = inner.left() + std::max(0, (inner.width() - lineWidth) / 2);
  const QColor ink = titleColor();
  painter.drawPixmap(QPointF(left, top + (titleMetrics.height() - iconSide) / 2.0),
                     Symbols::pixmap(icon_, ink, iconSide, devicePixelRatioF()));
  painter.setFont(titleFont());
  painter.setPen(ink);
  painter.drawText(QRect(left + iconSide + iconGap, top, inner.right() - left, titleMetrics.height()),
                   Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, title);

  painter.setFont(detailFont());
  painter.setPen(SheetTheme::muted.current());
  painter.drawText(QRect(inner.left(), top + titleMetrics.height() + lineGap, inner.width(), detailMetrics.height()),
                   Qt::AlignCenter | Qt::TextSingleLine,
                   elidedLine(detailMetrics, detail_, inner.width()));
}

SheetModePicker::SheetModePicker(QList<SheetModeOption> options, QVariant selection, QWidget* parent)
    : SheetChoiceRow(std::move(selection), parent) {
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(3, 3, 3, 3);
  row->setSpacing(0);
  for (const SheetModeOption& option : options) {
    if (!cards_.isEmpty()) {
      separators_.append(new Separator(this));
      row->addWidget(separators_.back());
    }
    auto* card = new SheetModeCard(option, this);
    cards_.append(card);
    row->addWidget(card, 1);
    addChoice(card, option.value);
  }
}

void SheetModePicker::paintEvent(QPaintEvent*) {
  paintSheetBox(this, SheetTheme::field.current(), 12, SheetTheme::border.current());
}

}  // namespace pendrel
