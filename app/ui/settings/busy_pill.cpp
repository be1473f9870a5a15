// The pill's row and its translucent capsule.
#include "app/ui/settings/busy_pill.h"

#include <QHBoxLayout>
#include <QPainter>

#include "app/ui/kit/busy_indicator.h"
#include "app/ui/kit/surfaces.h"
#include "app/ui/kit/themed_label.h"

namespace pendrel {

namespace {

// Stands in for a blurred material: the card colour, mostly opaque.
constexpr int fillAlpha = 230;

}  // namespace

BusyPill::BusyPill(QWidget* parent) : QWidget(parent) {
  setAttribute(Qt::WA_TranslucentBackground);
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(12, 6, 12, 6);
  row->setSpacing(8);
  auto* indicator = new BusyIndicator(this);
  indicator->setFixedSize(12, 12);
  row->addWidget(indicator, 0, Qt::AlignVCenter);
  text_ = new ThemedLabel(QString(), TextStyle::caption, Theme::secondary, std::nullopt, this);
  row->addWidget(text_, 0, Qt::AlignVCenter);
}

void BusyPill::setText(const QString& text) {
  text_->setText(text);
  adjustSize();
}

QString BusyPill::text() const { return text_->text(); }

void BusyPill::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  QColor fill = Theme::block.current();
  fill.setAlpha(fillAlpha);
  paintCapsule(painter, QRectF(rect()), fill);
}

}  // namespace pendrel
