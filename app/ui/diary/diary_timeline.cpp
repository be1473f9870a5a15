// DiaryTimelineView: rows 22 apart after days and 20 after quiet ranges, dates pinned while their row scrolls.
#include "app/ui/diary/diary_timeline.h"

#include <QHBoxLayout>
#include <algorithm>
#include <QPainter>
#include <QVBoxLayout>

#include "app/ui/diary/core/diary_page_texts.h"
#include "app/ui/kit/chip.h"
#include "app/ui/kit/text_styles.h"
#include "app/ui/kit/themed_label.h"

namespace pendrel {

namespace {

// A card in a column wider than the card may be: measured at the width it
// will have, so that its wrapped texts get all the lines they need.
class NarrowedCard : public QWidgetItem {
 public:
  using QWidgetItem::QWidgetItem;

  int heightForWidth(int width) const override {
    return QWidgetItem::heightForWidth(std::min(width, widget()->maximumWidth()));
  }
};

}  // namespace

DiaryRail::DiaryRail(bool content, bool last, QWidget* parent) : QWidget(parent), content_(content), last_(last) {
  setFixedWidth(28);
  setAccessibleName(QString());
  setAttribute(Qt::WA_TransparentForMouseEvents);
}

QRectF DiaryRail::dotRect() const {
  const qreal side = content_ ? 9 : 7;
  return {(width() - side) / 2, content_ ? 17.0 : 6.0, side, side};
}

void DiaryRail::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const QRectF dot = dotRect();
  QColor color = content_ ? Theme::accent.current() : Theme::secondary.current();
  if (!content_) color.setAlphaF(0.45);
  painter.setPen(Qt::NoPen);
  painter.setBrush(color);
  painter.drawEllipse(dot);
  if (last_) return;
  QColor line = Theme::secondary.current();
  line.setAlphaF(0.25);
  // The line runs on through the gap after the row, to the next row's dot.
  painter.fillRect(QRectF(width() / 2.0 - 0.5, dot.bottom() + 4, 1, height() - dot.bottom() - 4), line);
}

DiaryStickyColumn::DiaryStickyColumn(QWidget* label, int gap, QWidget* parent)
    : QWidget(parent), label_(label), gap_(gap) {
  label_->setParent(this);
  setFixedWidth(78);
}

QSize DiaryStickyColumn::sizeHint() const { return {78, label_->sizeHint().height() + gap_}; }

void DiaryStickyColumn::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  label_->resize(78, label_->sizeHint().height());
  if (area_) follow(area_);
}

void DiaryStickyColumn::follow(const QWidget* area) {
  area_ = area;
  const int top = mapTo(area->window(), QPoint(0, 0)).y() - area->mapTo(area->window(), QPoint(0, 0)).y();
  const int labelHeight = label_->sizeHint().height();
  label_->resize(78, labelHeight);
  label_->move(0, static_cast<int>(DiaryPageTexts::stickyShift(top, height() - gap_, labelHeight)));
}

DiaryTimelineView::DiaryTimelineView(Inputs inputs, QWidget* parent) : QWidget(parent), inputs_(std::move(inputs)) {
  setObjectName("diary-timeline");
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  for (std::size_t i = 0; i < inputs_.rows.size(); ++i) {
    const auto& entry = inputs_.rows[i];
    layout->addWidget(row(entry, i + 1 == inputs_.rows.size()));
  }
}

void DiaryTimelineView::follow(const QWidget* area) {
  for (DiaryStickyColumn* column : columns_) column->follow(area);
}

QWidget* DiaryTimelineView::row(const DiaryTimeline::Row& row, bool last) {
  const bool day = row.kind == DiaryTimeline::Row::Kind::day;
  auto* widget = new QWidget(this);
  widget->setObjectName(QString::fromStdString("diary-row/" + row.id()));
  auto* layout = new QHBoxLayout(widget);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  auto* column = new DiaryStickyColumn(when(row), day ? 22 : 20, widget);
  columns_.push_back(column);
  layout->addWidget(column);
  auto* rail = new DiaryRail(day, last, widget);
  rails_.push_back(rail);
  layout->addWidget(rail);
  auto* content = new QWidget(widget);
  auto* cards = new QVBoxLayout(content);
  cards->setContentsMargins(0, day ? 0 : 1, 0, 0);
  cards->setSpacing(10);
  if (day) {
    for (const auto& entry : row.entries) {
      DiaryEntryCard::Options options = inputs_.card;
      options.copied = inputs_.copied == DiaryPageTexts::copyKey(entry);
      cards->addItem(new NarrowedCard(new DiaryEntryCard(entry, options, content)));
    }
  } else {
    auto* text = new ThemedLabel(
        QString::fromStdString(DiaryPageTexts::quietText(row.from, row.to, inputs_.currentDay)), TextStyle::callout,
        Theme::secondary, std::nullopt, content);
    text->setTextFormat(Qt::PlainText);
    cards->addWidget(text);
  }
  cards->addStretch(1);
  // The gap after the row belongs to it, so the rail's line crosses it.
  cards->addSpacing(day ? 22 : 20);
  layout->addWidget(content, 1);
  return widget;
}

QWidget* DiaryTimelineView::when(const DiaryTimeline::Row& row) {
  const bool day = row.kind == DiaryTimeline::Row::Kind::day;
  auto* column = new QWidget;
  auto* layout = new QVBoxLayout(column);
  layout->setContentsMargins(0, day ? 12 : 1, 0, 0);
  layout->setSpacing(3);
  const auto label = [&](const std::string& text, TextStyle style, ThemeColor color, std::optional<QFont::Weight> weight) {
    auto* made = new ThemedLabel(QString::fromStdString(text), style, color, weight, column);
    made->setTextFormat(Qt::PlainText);
    layout->addWidget(made);
    return made;
  };
  const bool today = inputs_.currentDay && (day ? row.day : row.to) == *inputs_.currentDay;
  if (day) {
    label(DiaryPageTexts::dayAndMonth(row.day, inputs_.texts, inputs_.now), TextStyle::body, Theme::text, std::nullopt)
        ->setFont(withTabularDigits(systemFont(15, QFont::DemiBold)));
    label(DiaryPageTexts::weekday(row.day, inputs_.texts, inputs_.now), TextStyle::caption, Theme::secondary,
          std::nullopt);
  } else {
    label(DiaryPageTexts::quietRange(row.from, row.to, inputs_.texts, inputs_.now), TextStyle::callout,
          Theme::secondary, std::nullopt)
        ->setFont(withTabularDigits(textFont(TextStyle::callout)));
  }
  const bool early = day && std::any_of(row.entries.begin(), row.entries.end(), [](const DiaryEntry& e) { return e.early(); });
  if (today || early) {
    layout->addSpacing(3);
    auto* chip = new Chip(today ? "Today" : "Early", today ? Theme::Tint::purple : Theme::Tint::amber, std::nullopt, column);
    chip->setObjectName(today ? "diary-today" : "diary-early");
    if (!today) chip->setToolTip("This workday has not yet been refreshed through its cutoff.");
    layout->addWidget(chip, 0, Qt::AlignLeft);
  }
  return column;
}

}  // namespace pendrel
