// Painting and layout of the sheet's segments, chips, switches, option rows and groups.
#include "app/ui/kit/sheet_controls.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include "app/ui/kit/display_text.h"
#include "app/ui/kit/sheet_theme.h"
#include "app/ui/kit/shown_text.h"
#include "app/ui/kit/surfaces.h"
#include "app/ui/kit/text_styles.h"
#include "app/ui/kit/themed_label.h"

namespace pendrel {

void paintSheetBox(QWidget* widget, const QColor& fill, qreal radius, std::optional<QColor> border) {
  QPainter painter(widget);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  painter.setBrush(fill);
  const QRectF box(widget->rect());
  painter.drawPath(roundedRect(box, radius));
  if (!border) return;
  painter.setPen(QPen(*border, 1));
  painter.setBrush(Qt::NoBrush);
  painter.drawPath(roundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), radius - 0.5));
}

SheetChoiceRow::SheetChoiceRow(QVariant selection, QWidget* parent)
    : QWidget(parent), selection_(std::move(selection)) {}

void SheetChoiceRow::addChoice(QAbstractButton* button, const QVariant& value) {
  buttons_.append(button);
  values_.append(value);
  button->setChecked(value == selection_);
  connect(button, &QAbstractButton::clicked, this, [this, value] {
    setSelection(value);
    emit selectionChanged(value);
  });
}

void SheetChoiceRow::setSelection(const QVariant& value) {
  selection_ = value;
  for (qsizetype index = 0; index < buttons_.size(); ++index) buttons_[index]->setChecked(values_[index] == value);
  update();
}

SheetSegments::SheetSegments(QList<SheetChoice> options, QVariant selection, QWidget* parent)
    : SheetChoiceRow(std::move(selection), parent) {
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(4, 4, 4, 4);
  row->setSpacing(4);
  for (const SheetChoice& option : options) {
    auto* segment = new SheetSegment(option.title, this);
    segments_.append(segment);
    row->addWidget(segment, 1);
    addChoice(segment, option.value);
  }
}

SheetSegment::SheetSegment(const QString& title, QWidget* parent) : QAbstractButton(parent) {
  setPaintedText(*this, title);
  setCheckable(true);
  setFixedHeight(30);
  setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
  const auto restyle = [this](bool selected) {
    setFont(systemFont(13, selected ? QFont::DemiBold : QFont::Medium));
    update();
  };
  restyle(false);
  connect(this, &SheetSegment::toggled, this, restyle);
}

QColor SheetSegment::titleColor() const { return (selected() ? Theme::text : SheetTheme::label).current(); }

void SheetSegment::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setPen(titleColor());
  painter.drawText(rect(), Qt::AlignCenter | Qt::TextSingleLine,
                   elidedLine(fontMetrics(), text(), width()));
}

void SheetSegments::paintEvent(QPaintEvent*) {
  paintSheetBox(this, SheetTheme::soft.current(), 12);
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  // Selected segments sit on the focused field colour with a faint shadow one point below.
  for (const SheetSegment* segment : segments_) {
    if (!segment->selected()) continue;
    const QRectF shape(segment->geometry());
    painter.setBrush(QColor(0, 0, 0, int(0.08 * 255)));
    painter.drawPath(roundedRect(shape.translated(0, 1).adjusted(-0.5, -0.5, 0.5, 0.5), 8.5));
    painter.setBrush(SheetTheme::fieldFocused.current());
    painter.drawPath(roundedRect(shape, 8));
  }
}

SheetChip::SheetChip(const QString& title, bool selected, bool outlined, QWidget* parent)
    : QAbstractButton(parent), outlined_(outlined) {
  setPaintedText(*this, title);
  setCheckable(true);
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  setCursor(Qt::PointingHandCursor);
  setSelected(selected);
}

void SheetChip::setSelected(bool selected) {
  setChecked(selected);
  setFont(systemFont(12, selected ? QFont::DemiBold : QFont::Medium));
  updateGeometry();
  update();
}

QSize SheetChip::sizeHint() const { return {fontMetrics().horizontalAdvance(text()) + 22, 28}; }

QColor SheetChip::fillColor() const {
  if (selected()) return Theme::chrome.current();
  return (outlined_ ? SheetTheme::body : SheetTheme::soft).current();
}

std::optional<QColor> SheetChip::borderColor() const {
  if (selected() || !outlined_) return std::nullopt;
  return SheetTheme::border.current();
}

QColor SheetChip::titleColor() const { return selected() ? QColor(Qt::white) : Theme::text.current(); }

bool SheetChip::hitButton(const QPoint& position) const {
  return roundedRect(QRectF(rect()), height() / 2.0).contains(QPointF(position) + QPointF(0.5, 0.5));
}

void SheetChip::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  paintCapsule(painter, QRectF(rect()), fillColor());
  painter.setRenderHint(QPainter::Antialiasing);
  if (const std::optional<QColor> border = borderColor()) {
    painter.setPen(QPen(*border, 1));
    painter.setBrush(Qt::NoBrush);
    const QRectF inside = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.drawPath(roundedRect(inside, inside.height() / 2));
  }
  painter.setPen(titleColor());
  painter.drawText(rect().adjusted(11, 0, -11, 0), Qt::AlignCenter | Qt::TextSingleLine, text());
}

SheetSwitch::SheetSwitch(const QString& title, bool on, QWidget* parent) : QAbstractButton(parent) {
  setCheckable(true);
  setChecked(on);
  setAccessibleName(title);
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  setCursor(Qt::PointingHandCursor);
}

void SheetSwitch::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  if (!isEnabled()) painter.setOpacity(0.5);
  const QRectF track(rect());
  paintCapsule(painter, track, (isChecked() ? SheetTheme::accent : SheetTheme::border).current());
  const qreal knob = track.height() - 4;
  const qreal left = isChecked() ? track.right() - 2 - knob : track.left() + 2;
  painter.setPen(Qt::NoPen);
  painter.setBrush(Qt::white);
  painter.drawEllipse(QRectF(left, track.top() + 2, knob, knob));
}

SheetOption::SheetOption(const QString& title, const QString& detail, bool on, QWidget* parent) : QWidget(parent) {
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(14, 12, 14, 12);
  row->setSpacing(12);
  auto* texts = new QVBoxLayout;
  texts->setSpacing(2);
  auto* titleLabel = new ThemedLabel(title, TextStyle::body, Theme::text, std::nullopt, this);
  titleLabel->setFont(systemFont(13, QFont::DemiBold));
  titleLabel->setWordWrap(true);
  detail_ = new ThemedLabel(detail, TextStyle::body, SheetTheme::muted, std::nullopt, this);
  detail_->setFont(systemFont(12));
  detail_->setWordWrap(true);
  texts->addWidget(titleLabel);
  texts->addWidget(detail_);
  row->addLayout(texts, 1);
  row->addSpacing(8);
  switch_ = new SheetSwitch(title, on, this);
  row->addWidget(switch_);
  connect(switch_, &SheetSwitch::toggled, this, &SheetOption::toggled);
}

void SheetOption::paintEvent(QPaintEvent*) { paintSheetBox(this, SheetTheme::field.current(), 12); }

SheetGroup::SheetGroup(QWidget* parent) : QWidget(parent) {
  rows_ = new QVBoxLayout(this);
  rows_->setContentsMargins(14, 14, 14, 14);
  rows_->setSpacing(10);
}

void SheetGroup::addRow(QWidget* row) { rows_->addWidget(row); }

void SheetGroup::paintEvent(QPaintEvent*) { paintSheetBox(this, SheetTheme::field.current(), 12); }

}  // namespace pendrel
