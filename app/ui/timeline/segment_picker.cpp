// Painting and laying out the capsule segments.
#include "app/ui/timeline/segment_picker.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>

#include "app/ui/kit/shown_text.h"
#include "app/ui/kit/text_styles.h"
#include "app/ui/kit/theme.h"

namespace pendrel {

SegmentButton::SegmentButton(const QString& text, bool selected, QWidget* parent)
    : QAbstractButton(parent), selected_(selected) {
  setPaintedText(*this, text);
  setFont(textFont(TextStyle::callout, QFont::Medium));
  setCursor(Qt::PointingHandCursor);
  setCheckable(true);
  setChecked(selected);
  setFixedHeight(22);
}

QSize SegmentButton::sizeHint() const {
  return {QFontMetrics(font()).horizontalAdvance(text()) + 22, 22};
}

void SegmentButton::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const QRectF capsule = QRectF(rect()).adjusted(0, 0, 0, -0.5);
  if (selected_) {
    QPainterPath shadow;
    shadow.addRoundedRect(capsule.translated(0, 0.5), capsule.height() / 2, capsule.height() / 2);
    painter.fillPath(shadow, QColor(0, 0, 0, 20));
    QPainterPath path;
    path.addRoundedRect(capsule, capsule.height() / 2, capsule.height() / 2);
    painter.fillPath(path, Theme::card.current());
  }
  painter.setPen((selected_ ? Theme::text : Theme::secondary).current());
  painter.drawText(rect(), Qt::AlignCenter, text());
}

SegmentPicker::SegmentPicker(const std::vector<QString>& labels, int selected, std::function<void(int)> choose,
                             QWidget* parent)
    : QWidget(parent) {
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(2, 2, 2, 2);
  row->setSpacing(2);
  for (std::size_t i = 0; i < labels.size(); ++i) {
    auto* segment = new SegmentButton(labels[i], int(i) == selected, this);
    connect(segment, &SegmentButton::clicked, this, [choose, i] {
      if (choose) choose(int(i));
    });
    row->addWidget(segment);
    segments_.push_back(segment);
  }
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void SegmentPicker::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  QPainterPath path;
  path.addRoundedRect(QRectF(rect()), height() / 2.0, height() / 2.0);
  painter.fillPath(path, Theme::block.current());
}

}  // namespace pendrel
