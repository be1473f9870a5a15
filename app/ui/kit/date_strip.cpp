// Layout and painting of the date strip's cells.
#include "app/ui/kit/date_strip.h"

#include <QHBoxLayout>
#include <QLocale>
#include <QPainter>
#include <cmath>

#include "app/ui/kit/surfaces.h"
#include "app/ui/kit/text_styles.h"
#include "app/ui/kit/theme.h"
#include "core/engine/base/day.h"
#include "core/engine/base/values.h"

namespace pendrel {

namespace {

constexpr qreal trackWidth = 34;
constexpr qreal barHeight = 3;
constexpr qreal barGap = 3;
constexpr qreal dotSide = 4;
constexpr qreal dotGap = 2;
constexpr qreal detailGap = 2;
constexpr qreal stackSpacing = 1;
constexpr qreal radius = 10;
static_assert(barGap + barHeight == dotGap + dotSide);

QFont dayFont() { return systemFont(17, QFont::DemiBold); }
QFont weekdayFont() { return textFont(TextStyle::caption2); }
QFont detailFont() { return withTabularDigits(textFont(TextStyle::caption2, QFont::DemiBold)); }

QColor white(qreal alpha) {
  QColor color(Qt::white);
  color.setAlphaF(float(alpha));
  return color;
}

}  // namespace

DateStripCell::DateStripCell(DateStripDay day, std::optional<std::int64_t> selected, const TimeZone& zone, bool boxed,
                             bool selectable, QWidget* parent)
    : QAbstractButton(parent),
      day_(std::move(day)),
      selected_(selected),
      zone_(zone),
      boxed_(boxed),
      selectable_(selectable) {
  const Day local = Day::local(day_.date, zone_);
  const QLocale locale;
  dayText_ = locale.toString(int(local.day));
  weekdayText_ = locale.dayName(local.weekday() + 1, QLocale::ShortFormat);
  setText(dayText_ + " " + weekdayText_ + (day_.detail ? " " + *day_.detail : QString()));
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  setCursor(Qt::PointingHandCursor);
  judge();
}

DayCellState DateStripCell::state() const { return dayCellState(day_.date, selected_, zone_, Values::nowMillis()); }

void DateStripCell::judge() {
  judgedFuture_ = state().future;
  setEnabled(selectable_ && !judgedFuture_);
}

std::optional<qreal> DateStripCell::barWidth() const {
  if (!day_.progress) return std::nullopt;
  return trackWidth * progressFraction(*day_.progress);
}

bool DateStripCell::showsTodayDot() const {
  const DayCellState now = state();
  return !day_.progress && now.today && !now.selected;
}

QSize DateStripCell::sizeHint() const {
  const QFontMetricsF dayMetrics(dayFont()), weekdayMetrics(weekdayFont()), detailMetrics(detailFont());
  qreal height = dayMetrics.height() + stackSpacing + weekdayMetrics.height();
  qreal width = std::max(dayMetrics.horizontalAdvance(dayText_), weekdayMetrics.horizontalAdvance(weekdayText_));
  if (day_.detail) {
    height += stackSpacing + detailGap + detailMetrics.height();
    width = std::max(width, detailMetrics.horizontalAdvance(*day_.detail));
  }
  // The bar and the dot take the same height; its room is kept in every cell so that cells line up
  // whatever they show and as the day turns.
  height += stackSpacing + barGap + barHeight;
  if (day_.progress) width = std::max(width, trackWidth);
  const qreal padding = boxed_ ? 10 : 6;
  return {int(std::ceil(width)) + 8, int(std::ceil(height + 2 * padding))};
}

void DateStripCell::paintEvent(QPaintEvent*) {
  const DayCellState now = state();
  // A day that began since the strip was built becomes pickable on the next turn of the event loop.
  if (now.future != judgedFuture_) QMetaObject::invokeMethod(this, &DateStripCell::judge, Qt::QueuedConnection);
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setOpacity(now.future ? 0.4 : 1.0);
  const QRectF bounds(rect());
  if (now.selected) {
    painter.setPen(Qt::NoPen);
    painter.setBrush(Theme::accent.current());
    painter.drawPath(roundedRect(bounds, radius));
  } else if (boxed_) {
    painter.setPen(QPen(Theme::hairline.current(), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(roundedRect(bounds.adjusted(0.5, 0.5, -0.5, -0.5), radius - 0.5));
  }

  const QColor ink = now.selected ? white(1) : Theme::text.current();
  const qreal padding = boxed_ ? 10 : 6;
  const qreal contentHeight = sizeHint().height() - 2 * padding;
  qreal y = (height() - contentHeight) / 2;
  const auto line = [&](const QFont& font, const QColor& color, const QString& text) {
    const QFontMetricsF metrics(font);
    painter.setFont(font);
    painter.setPen(color);
    painter.drawText(QRectF(0, y, width(), metrics.height()), Qt::AlignHCenter | Qt::AlignTop, text);
    y += metrics.height() + stackSpacing;
  };
  line(dayFont(), ink, dayText_);
  line(weekdayFont(), now.selected ? white(0.85) : Theme::secondary.current(), weekdayText_);
  if (day_.detail) {
    y += detailGap;
    line(detailFont(), ink, *day_.detail);
  }
  painter.setPen(Qt::NoPen);
  if (const auto bar = barWidth()) {
    const QRectF track((width() - trackWidth) / 2, y + barGap, trackWidth, barHeight);
    painter.setBrush(now.selected ? white(0.3) : Theme::hairline.current());
    painter.drawPath(roundedRect(track, barHeight / 2));
    painter.setBrush(now.selected ? white(1) : Theme::accent.current());
    painter.drawPath(roundedRect(QRectF(track.topLeft(), QSizeF(*bar, barHeight)), barHeight / 2));
  } else if (showsTodayDot()) {
    painter.setBrush(Theme::accent.current());
    painter.drawEllipse(QRectF((width() - dotSide) / 2, y + dotGap, dotSide, dotSide));
  }
}

DateStrip::DateStrip(std::vector<DateStripDay> days, std::optional<std::int64_t> selected, TimeZone zone, bool boxed,
                     std::function<void(std::int64_t)> select, QWidget* parent)
    : QWidget(parent) {
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(boxed ? 8 : 2);
  for (DateStripDay& day : days) {
    auto* cell = new DateStripCell(std::move(day), selected, zone, boxed, bool(select), this);
    if (select) connect(cell, &DateStripCell::clicked, this, [select, cell] { select(cell->day().date); });
    row->addWidget(cell, 1, Qt::AlignVCenter);
    cells_.push_back(cell);
  }
}

}  // namespace pendrel
