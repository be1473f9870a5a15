// The track's painting, hit-testing, hover text and clicks.
#include "app/ui/timeline/calendar_track.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPointer>
#include <QToolTip>

#include "app/ui/kit/inspector.h"
#include "app/ui/kit/project_color.h"
#include "app/ui/kit/shown_text.h"
#include "app/ui/kit/text_styles.h"
#include "app/ui/kit/theme.h"
#include "app/ui/timeline/elided_texts.h"
#include "app/ui/timeline/paint_color.h"

namespace pendrel {

using DayCalendar::Column;
using DayCalendar::HourRange;
using DayCalendar::Item;
using DayCalendar::Placement;
using DayCalendar::BlockFrame;
using DayCalendar::Face;

CalendarTrack::CalendarTrack(std::shared_ptr<const DayCalendar::Model> calendar, Column column, HourRange range,
                             Inspector* inspector, DateTexts texts, Clock clock, Activate activate, QWidget* parent)
    : QWidget(parent),
      calendar_(std::move(calendar)),
      column_(std::move(column)),
      range_(range),
      inspector_(inspector),
      texts_(std::move(texts)),
      clock_(std::move(clock)),
      activate_(std::move(activate)),
      smallTitleFont_(textFont(TextStyle::caption2, QFont::DemiBold)),
      titleFont_(textFont(TextStyle::caption, QFont::DemiBold)),
      subtitleFont_(textFont(TextStyle::caption2)),
      smallTitleMetrics_(smallTitleFont_),
      titleMetrics_(titleFont_),
      subtitleMetrics_(subtitleFont_) {
  const auto placements = calendar_->placements(column_);
  for (const Item& item : column_.items) {
    const auto found = placements.find(item.id);
    placements_.push_back(found == placements.end() ? Placement{} : found->second);
    looks_.push_back(calendar_->appearance(item));
  }
  titles_.resize(looks_.size());
  subtitles_.resize(looks_.size());
  PaintedAccessibility::install();
  setAttribute(Qt::WA_OpaquePaintEvent, false);
  setFixedHeight(int(DayCalendar::contentHeight(range_)));
  if (inspector_) connect(inspector_, &Inspector::idChanged, this, qOverload<>(&QWidget::update));
  connect(&ProjectColor::choices(), &ProjectColor::Choices::changed, this, qOverload<>(&QWidget::update));
}

QRectF CalendarTrack::frameOf(std::size_t index) const {
  const BlockFrame frame = DayCalendar::blockFrame(column_.items[index], range_, placements_[index], width(), calendar_->day());
  return {frame.x, frame.y, frame.width, frame.height};
}

std::optional<std::size_t> CalendarTrack::itemAt(QPointF point) const {
  for (std::size_t i = column_.items.size(); i-- > 0;) {
    if (frameOf(i).contains(point)) return i;
  }
  return std::nullopt;
}

QString CalendarTrack::tooltipOf(std::size_t index) const {
  const Item& item = column_.items[index];
  return QString::fromStdString(DayCalendar::blockTooltip(looks_[index], texts_.shortTime(item.start), texts_.shortTime(item.end)));
}

std::vector<PaintedPart> CalendarTrack::accessibleParts() const {
  std::vector<PaintedPart> parts;
  const bool editable = calendar_->editing() && inspector_;
  for (std::size_t i = 0; i < column_.items.size(); ++i) {
    const Item& item = column_.items[i];
    PaintedPart part{editable ? QAccessible::Button : QAccessible::StaticText,
                     QString::fromStdString(DayCalendar::blockAccessibleText(looks_[i], texts_.shortTime(item.start),
                                                                             texts_.shortTime(item.end))),
                     {}, frameOf(i).toAlignedRect(), {}};
    if (editable) {
      part.press = [track = QPointer<const CalendarTrack>(this), i] {
        if (track) track->activate_(track->column_.items[i], track->looks_[i]);
      };
    }
    parts.push_back(std::move(part));
  }
  return parts;
}

void CalendarTrack::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  if (column_.id.starts_with("billing")) {
    QColor tint = Theme::block.current();
    tint.setAlphaF(tint.alphaF() * 0.45);
    painter.fillRect(rect(), tint);
  }
  painter.fillRect(QRectF(0, 0, 1, height()), Theme::separator.current());
  QColor line = Theme::secondary.current();
  line.setAlphaF(0.12);
  painter.setPen(QPen(line, 1));
  for (double y : DayCalendar::gridLines(range_)) painter.drawLine(QPointF(0, y), QPointF(width(), y));
  if (calendar_->isToday()) {
    if (const auto now = DayCalendar::nowOffset(range_, clock_(), calendar_->day())) {
      painter.fillRect(QRectF(0, *now, width(), 1.5), Theme::accent.current());
    }
  }
  const bool editable = calendar_->editing() && inspector_;
  const QRectF exposed = event->rect();
  for (std::size_t i = 0; i < column_.items.size(); ++i) {
    // Only the blocks in the part being painted, which while scrolling is a strip of the track.
    if (!frameOf(i).intersects(exposed)) continue;
    paintBlock(painter, i, editable && inspector_->id() == QString::fromStdString(column_.items[i].id));
  }
}

void CalendarTrack::paintBlock(QPainter& painter, std::size_t index, bool selected) const {
  const QRectF frame = frameOf(index);
  const DayCalendar::Appearance& look = looks_[index];
  painter.setPen(Qt::NoPen);
  painter.setBrush(resolve(look.fill));
  painter.drawRoundedRect(frame, Theme::blockRadius, Theme::blockRadius);
  painter.setBrush(Qt::NoBrush);
  if (look.dashed) {
    QColor outline = Theme::secondary.current();
    outline.setAlphaF(0.6);
    QPen pen(outline, 1);
    pen.setDashPattern({3, 2});
    painter.setPen(pen);
    painter.drawRoundedRect(frame.adjusted(0.5, 0.5, -0.5, -0.5), Theme::blockRadius, Theme::blockRadius);
  }
  if (selected) {
    painter.setPen(QPen(Theme::accent.current(), 2));
    painter.drawRoundedRect(frame.adjusted(1, 1, -1, -1), Theme::blockRadius - 1, Theme::blockRadius - 1);
  }
  const Face face = DayCalendar::faceOf(frame.height());
  const double vertical = face == Face::small ? 0 : 4;
  const QRectF content = frame.adjusted(7, vertical, -4, -vertical);
  painter.save();
  // The face stays inside its block, as the block's own corners keep the text clear of them.
  painter.setClipRect(frame);
  const QFont& titleFont = face == Face::small ? smallTitleFont_ : titleFont_;
  const QFontMetricsF& titleMetrics = face == Face::small ? smallTitleMetrics_ : titleMetrics_;
  const double titleHeight = titleMetrics.height();
  const double lineY = face == Face::small ? content.top() + std::max(0.0, (content.height() - titleHeight) / 2)
                                           : content.top();
  painter.setPen(Qt::NoPen);
  painter.setBrush(resolve(look.tint));
  painter.drawEllipse(QRectF(content.left(), lineY + (titleHeight - 6) / 2, 6, 6));
  painter.setFont(titleFont);
  painter.setPen(Theme::text.current());
  const QRectF titleRect(content.left() + 11, lineY, std::max(0.0, content.width() - 11), titleHeight);
  painter.drawText(titleRect, Qt::AlignLeft | Qt::AlignVCenter,
                   elided(titles_[index], look.title, titleFont, titleMetrics, titleRect.width()));
  if (face == Face::full) {
    painter.setFont(subtitleFont_);
    painter.setPen(Theme::secondary.current());
    const QRectF subtitleRect(titleRect.left(), titleRect.bottom() + 1, titleRect.width(), subtitleMetrics_.height());
    painter.drawText(subtitleRect, Qt::AlignLeft | Qt::AlignVCenter,
                     elided(subtitles_[index], look.subtitle, subtitleFont_, subtitleMetrics_, subtitleRect.width()));
  }
  painter.restore();
}

const QString& CalendarTrack::elided(Elided& kept, const std::string& text, const QFont& font,
                                     const QFontMetricsF& metrics, double width) const {
  if (kept.width != width || kept.metrics != &metrics) {
    kept = {width, &metrics, ElidedTexts::cut(text, font, metrics, width)};
  }
  return kept.text;
}

void CalendarTrack::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton || !calendar_->editing() || !inspector_) return QWidget::mouseReleaseEvent(event);
  if (const auto index = itemAt(event->position())) activate_(column_.items[*index], looks_[*index]);
}

bool CalendarTrack::event(QEvent* event) {
  if (event->type() == QEvent::ToolTip) {
    auto* help = static_cast<QHelpEvent*>(event);
    if (const auto index = itemAt(help->pos())) {
      QToolTip::showText(help->globalPos(), plainToolTip(tooltipOf(*index)), this, frameOf(*index).toRect());
    } else {
      QToolTip::hideText();
      event->ignore();
    }
    return true;
  }
  return QWidget::event(event);
}

}  // namespace pendrel
