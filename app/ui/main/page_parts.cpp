// Rules, labels, the symbol button and the display locale of the main window's pages.
#include "app/ui/main/page_parts.h"

#include <QLabel>
#include <QLocale>
#include <QPainter>
#include <QVBoxLayout>

#include "app/ui/kit/core/date_texts.h"
#include "app/ui/kit/surfaces.h"
#include "app/ui/kit/symbols.h"
#include "app/ui/kit/themed_label.h"

namespace pendrel {

namespace {

// A hairline in the separator colour, drawn fresh for the appearance on every paint.
class Rule : public QWidget {
 public:
  explicit Rule(Qt::Orientation orientation, QWidget* parent) : QWidget(parent) {
    if (orientation == Qt::Horizontal) {
      setFixedHeight(1);
      setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    } else {
      setFixedWidth(1);
      setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }
  }

 protected:
  void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), Theme::separator.current()); }
};

}  // namespace

std::string displayLocale() { return QLocale().name().toStdString(); }

QString qText(const std::string& text) { return QString::fromStdString(text); }

std::string localDateTime(double millis) {
  return DateTexts(displayLocale(), TimeZone::current()).abbreviatedDateTime(millis);
}

QWidget* divider(QWidget* parent) {
  auto* rule = new Rule(Qt::Horizontal, parent);
  rule->setObjectName("divider");
  return rule;
}

QWidget* verticalDivider(int height, QWidget* parent) {
  auto* rule = new Rule(Qt::Vertical, parent);
  rule->setFixedHeight(height);
  return rule;
}

ThemedLabel* textLabel(const QString& text, TextStyle style, ThemeColor color, std::optional<QFont::Weight> weight,
                       QWidget* parent) {
  auto* label = new ThemedLabel(text, style, color, weight, parent);
  return label;
}

SymbolButton::SymbolButton(std::string symbol, const QString& title, QWidget* parent)
    : QAbstractButton(parent), symbol_(std::move(symbol)) {
  setAccessibleName(title);
  setProperty("symbol", QString::fromStdString(symbol_));
  setCursor(Qt::PointingHandCursor);
}

void SymbolButton::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setOpacity(!isEnabled() ? 0.45 : isDown() ? 0.7 : 1.0);
  const int side = std::min(width(), height()) - 2;
  const QPixmap pixmap = Symbols::pixmap(symbol_, Theme::secondary.current(), side, devicePixelRatioF());
  painter.drawPixmap(QRect((width() - side) / 2, (height() - side) / 2, side, side), pixmap);
}

QVBoxLayout* stacked(QWidget* widget, int spacing) {
  auto* column = new QVBoxLayout(widget);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(spacing);
  column->setAlignment(Qt::AlignTop);
  return column;
}

ColorDot::ColorDot(QColor color, int size, QWidget* parent) : QWidget(parent), color_(color) { setFixedSize(size, size); }

void ColorDot::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  painter.setBrush(color_);
  painter.drawEllipse(QRectF(rect()));
}

QLabel* symbolLabel(const std::string& symbol, ThemeColor color, int size, QWidget* parent) {
  auto* label = new QLabel(parent);
  label->setProperty("symbol", QString::fromStdString(symbol));
  label->setPixmap(Symbols::pixmap(symbol, color.current(), size, label->devicePixelRatioF()));
  label->setFixedSize(size, size);
  return label;
}

}  // namespace pendrel

namespace pendrel {

RoundedFill::RoundedFill(ThemeColor color, qreal radius, QWidget* parent)
    : QWidget(parent), color_(color), radius_(radius) {}

void RoundedFill::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  if (radius_ <= 0) {
    painter.fillRect(rect(), color_.current());
    return;
  }
  painter.fillPath(roundedRect(QRectF(rect()), radius_), color_.current());
}

}  // namespace pendrel
