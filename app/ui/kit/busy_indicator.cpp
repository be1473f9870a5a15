// The turning arc and the row that labels it.
#include "app/ui/kit/busy_indicator.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QTimer>

#include "app/ui/kit/themed_label.h"

namespace pendrel {

BusyIndicator::BusyIndicator(QWidget* parent) : QWidget(parent), timer_(new QTimer(this)) {
  setFixedSize(16, 16);
  timer_->setInterval(80);
  connect(timer_, &QTimer::timeout, this, [this] {
    angle_ = (angle_ + 30) % 360;
    update();
  });
}

void BusyIndicator::showEvent(QShowEvent*) { timer_->start(); }

void BusyIndicator::hideEvent(QHideEvent*) { timer_->stop(); }

void BusyIndicator::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  QPen pen(Theme::secondary.current(), 2);
  pen.setCapStyle(Qt::RoundCap);
  painter.setPen(pen);
  painter.drawArc(QRectF(rect()).adjusted(2, 2, -2, -2), -angle_ * 16, 270 * 16);
}

QWidget* busyRow(const QString& text, QWidget* parent) {
  auto* row = new QWidget(parent);
  row->setAccessibleName(text);
  auto* layout = new QHBoxLayout(row);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(8);
  layout->addWidget(new BusyIndicator(row));
  layout->addWidget(new ThemedLabel(text, TextStyle::callout, Theme::secondary, std::nullopt, row), 1);
  return row;
}

}  // namespace pendrel
