// The stat tile's shrinking figure, and the section title's baseline.
#include "app/ui/kit/stat_tile.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>
#include <cmath>

#include "app/ui/kit/display_text.h"
#include "app/ui/kit/heading_label.h"
#include "app/ui/kit/text_styles.h"
#include "app/ui/kit/theme.h"
#include "app/ui/kit/themed_label.h"

namespace pendrel {

namespace {

constexpr int valueSize = 22;
// The smallest whole pixel size not below 70 % of the full size.
const int smallestValueSize = int(std::ceil(valueSize * 0.7));

QFont valueFont(int size) { return withTabularDigits(systemFont(size, QFont::Bold)); }

}  // namespace

StatValue::StatValue(const QString& text, QWidget* parent) : QWidget(parent), text_(text) {
  setFont(valueFont(valueSize));
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  setAccessibleName(text);
}

QSize StatValue::sizeHint() const {
  const QFontMetrics metrics(valueFont(valueSize));
  return {metrics.horizontalAdvance(text_), metrics.height()};
}

QSize StatValue::minimumSizeHint() const {
  return {QFontMetrics(valueFont(smallestValueSize)).horizontalAdvance(QChar(0x2026)), sizeHint().height()};
}

QFont StatValue::shownFont() const {
  for (int size = valueSize; size > smallestValueSize; --size) {
    if (QFontMetrics(valueFont(size)).horizontalAdvance(text_) <= width()) return valueFont(size);
  }
  return valueFont(smallestValueSize);
}

QString StatValue::shownText() const {
  const QFontMetrics metrics(shownFont());
  return elidedLine(metrics, text_, width());
}

void StatValue::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setFont(shownFont());
  painter.setPen(Theme::text.current());
  painter.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, shownText());
}

StatTile::StatTile(const QString& title, const QString& value, const std::optional<QString>& detail, QWidget* parent)
    : BlockSurface(12, parent),
      title_(new ThemedLabel(title, TextStyle::caption, Theme::secondary, std::nullopt, this)),
      value_(new StatValue(value, this)) {
  auto* stack = new QVBoxLayout(this);
  stack->setContentsMargins(16, 13, 16, 13);
  stack->setSpacing(3);
  stack->addWidget(title_);
  stack->addWidget(value_);
  if (detail) {
    detail_ = new ThemedLabel(*detail, TextStyle::caption2, Theme::secondary, std::nullopt, this);
    stack->addWidget(detail_);
  }
  // Given more height than it needs, the tile keeps its content at the top rather than spreading it.
  stack->setAlignment(Qt::AlignTop);
  // Read as one element: the title, the figure and the detail together.
  setAccessibleName(QStringList{title, value, detail.value_or(QString())}.join(' ').trimmed());
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
}

SectionTitle::SectionTitle(const QString& title, const std::optional<QString>& note, QWidget* parent)
    : QWidget(parent), title_(new HeadingLabel(title, sectionTitleSize, this)) {
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  row->addWidget(title_, 0, Qt::AlignBottom);
  row->addStretch();
  if (note) {
    note_ = new ThemedLabel(*note, TextStyle::caption, Theme::secondary, std::nullopt, this);
    // Both sit on the row's bottom; lifting the note by the difference of
    // the descents puts the two texts on one baseline.
    const int lift = title_->fontMetrics().descent() - note_->fontMetrics().descent();
    note_->setContentsMargins(0, 0, 0, std::max(0, lift));
    row->addWidget(note_, 0, Qt::AlignBottom);
  }
}

}  // namespace pendrel
