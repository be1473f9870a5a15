// DiaryRetroRowsView: the timeline's date column and rail beside cards, a request, or "No entries"; dates scroll along.
#include "app/ui/diary/diary_retro_rows.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include <algorithm>

#include "app/ui/diary/diary_timeline.h"
#include "app/ui/kit/buttons.h"
#include "app/ui/kit/chip.h"
#include "app/ui/kit/text_styles.h"
#include "app/ui/kit/themed_label.h"

namespace pendrel {

namespace {

ThemedLabel* plainLabel(const std::string& text, TextStyle style, ThemeColor color, QWidget* parent) {
  return new ThemedLabel(QString::fromStdString(text), style, color, std::nullopt, parent);
}

}  // namespace

DiaryRetroRowsView::DiaryRetroRowsView(Inputs inputs, QWidget* parent) : QWidget(parent), inputs_(std::move(inputs)) {
  setObjectName("diary-retros");
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  buildMore();
}

void DiaryRetroRowsView::buildMore() {
  std::size_t made = 0;
  while (!complete() && made < batch) {
    const auto& next = inputs_.rows[built_];
    layout()->addWidget(row(next, ++built_ == inputs_.rows.size()));
    made += std::max<std::size_t>(1, next.retros.size());
  }
}

void DiaryRetroRowsView::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  emit resized();
}

QWidget* DiaryRetroRowsView::row(const DiaryRetroList::Row& row, bool last) {
  const bool cards = !row.retros.empty();
  auto* widget = new QWidget(this);
  widget->setObjectName(QString::fromStdString("diary-retro-row/" + row.period.key()));
  auto* layout = new QHBoxLayout(widget);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(when(row, cards), 0, Qt::AlignTop);
  auto* rail = new DiaryRail(cards, last, widget);
  rails_.push_back(rail);
  layout->addWidget(rail);
  auto* content = new QWidget(widget);
  auto* column = new QVBoxLayout(content);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(10);
  if (cards) {
    for (const auto& retro : row.retros) {
      DiaryRetroCard::Options options = inputs_.card;
      if (const auto stats = inputs_.stats.find(retro.id()); stats != inputs_.stats.end()) options.stats = stats->second;
      column->addWidget(new DiaryRetroCard(retro, options, content));
    }
  } else if (row.hasEntries) {
    column->addWidget(notWritten(row, content));
  } else {
    column->addSpacing(1);
    column->addWidget(plainLabel("No entries", TextStyle::callout, Theme::secondary, content));
  }
  column->addStretch(1);
  // The gap after the row belongs to it, so the rail's line crosses it.
  column->addSpacing(cards ? 22 : 20);
  layout->addWidget(content, 1);
  return widget;
}

QWidget* DiaryRetroRowsView::when(const DiaryRetroList::Row& row, bool cards) {
  auto* column = new QWidget;
  column->setFixedWidth(78);
  auto* layout = new QVBoxLayout(column);
  layout->setContentsMargins(0, cards ? 12 : 1, 0, 0);
  layout->setSpacing(3);
  auto* label = plainLabel(row.period.label(), TextStyle::body, cards ? Theme::text : Theme::secondary, column);
  label->setFont(withTabularDigits(systemFont(15, QFont::DemiBold)));
  layout->addWidget(label);
  if (row.current) {
    layout->addSpacing(3);
    auto* chip = new Chip("In progress", Theme::Tint::purple, std::nullopt, column);
    chip->setObjectName("diary-in-progress");
    layout->addWidget(chip, 0, Qt::AlignLeft);
  }
  layout->addStretch(1);
  // The row's gap follows its tallest column: a current period's chip can outgrow a short content column.
  layout->addSpacing(cards ? 22 : 20);
  return column;
}

QWidget* DiaryRetroRowsView::notWritten(const DiaryRetroList::Row& row, QWidget* parent) {
  auto* box = new QWidget(parent);
  auto* layout = new QHBoxLayout(box);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(10);
  auto* text = plainLabel(DiaryRetroList::notWritten(row.current), TextStyle::callout, Theme::secondary, box);
  text->setObjectName("diary-retro-missing");
  layout->addWidget(text, 0, Qt::AlignVCenter);
  if (inputs_.canRequest) {
    auto* button = new PillButton(QString::fromStdString(DiaryRetroList::requestTitle(row.current)), false, box);
    button->setObjectName("diary-retro-write");
    button->setAccessibleName(button->text());
    connect(button, &QAbstractButton::clicked, this, [period = row.period, write = inputs_.write] {
      if (write) write(period);
    });
    layout->addWidget(button, 0, Qt::AlignVCenter);
  }
  layout->addStretch(1);
  return box;
}

}  // namespace pendrel
