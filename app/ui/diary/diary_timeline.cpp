// DiaryTimelineView: rows 22 apart after days and 20 after quiet ranges, dates pinned while their row scrolls.
#include "app/ui/diary/diary_timeline.h"

#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QPaintEvent>
#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>

#include <algorithm>
#include <map>
#include <utility>

#include "app/ui/diary/core/diary_page_texts.h"
#include "app/ui/kit/chip.h"
#include "app/ui/kit/text_styles.h"
#include "app/ui/kit/themed_label.h"

namespace pendrel {

namespace {

// Nanoseconds of making at a time: with the layout and painting that may
// follow in the same turn, a slice stays within one frame.
constexpr qint64 sliceBudget = 2'500'000;
// Nanoseconds of deleting at a time: nothing waits for it, and its slices
// may fall in the turn of another timeline's slice, or of a first paint.
constexpr qint64 deleteBudget = 1'000'000;
// The date column and the rail before the cards.
constexpr int cardsInset = 78 + 28;

// A card in a column wider than the card may be: measured at the width it
// will have, so that its wrapped texts get all the lines they need.
class NarrowedCard : public QWidgetItem {
 public:
  using QWidgetItem::QWidgetItem;

  int heightForWidth(int width) const override {
    return QWidgetItem::heightForWidth(std::min(width, widget()->maximumWidth()));
  }
  // At the same width, or the card's layout would measure itself at two widths in turn.
  int minimumHeightForWidth(int width) const override {
    return QWidgetItem::minimumHeightForWidth(std::min(width, widget()->maximumWidth()));
  }
};

DiaryRowTexts rowTexts(const DiaryTimeline::Row& row, const DiaryTimelineView::Inputs& inputs) {
  const bool day = row.kind == DiaryTimeline::Row::Kind::day;
  DiaryRowTexts texts;
  texts.today = inputs.currentDay && (day ? row.day : row.to) == *inputs.currentDay;
  if (day) {
    texts.date = DiaryPageTexts::dayAndMonth(row.day, inputs.texts, inputs.now);
    texts.detail = DiaryPageTexts::weekday(row.day, inputs.texts, inputs.now);
  } else {
    texts.date = DiaryPageTexts::quietRange(row.from, row.to, inputs.texts, inputs.now);
    texts.detail = DiaryPageTexts::quietText(row.from, row.to, inputs.currentDay);
  }
  return texts;
}

// Everything a row shows besides its entries: its texts and its cards' copied states.
std::string lookOf(const DiaryTimeline::Row& row, const DiaryRowTexts& texts, const std::optional<std::string>& copied) {
  std::string look = texts.date + '\n' + texts.detail + '\n' + (texts.today ? '1' : '0');
  // The entries' projects in order, their "Early" chip and their cards' copied states; not what the cards say.
  for (const DiaryEntry& entry : row.entries) {
    look += '\n' + entry.project + (entry.early() ? "\t1" : "\t0") + (copied == DiaryPageTexts::copyKey(entry) ? '1' : '0');
  }
  return look;
}

}  // namespace

struct DiaryTimelineView::Shown {
  // In the inputs' rows.
  const DiaryTimeline::Row* row;
  DiaryRowTexts texts;
  std::string look;
  // The row's widgets, once it is made.
  QWidget* widget = nullptr;
  QVBoxLayout* cards = nullptr;
  DiaryStickyColumn* column = nullptr;
  DiaryRail* rail = nullptr;
  // The made cards, in the entries' order.
  std::vector<DiaryEntryCard*> made{};
};

DiaryRail::DiaryRail(bool content, bool last, QWidget* parent) : QWidget(parent), content_(content), last_(last) {
  setFixedWidth(28);
  setAccessibleName(QString());
  setAttribute(Qt::WA_TransparentForMouseEvents);
}

void DiaryRail::setLast(bool last) {
  if (last == last_) return;
  last_ = last;
  update();
}

QRectF DiaryRail::dotRect() const {
  const qreal side = content_ ? 9 : 7;
  return {(width() - side) / 2, content_ ? 17.0 : 6.0, side, side};
}

void DiaryRail::paintEvent(QPaintEvent* event) {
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
  // The line runs on through the gap after the row, to the next row's dot. Only its part within the painted
  // area is filled, a few pixel rows at a time: the raster engine splits a taller blended fill over its thread
  // pool, and waking it costs far more than filling a line.
  const QRectF run = QRectF(width() / 2.0 - 0.5, dot.bottom() + 4, 1, height() - dot.bottom() - 4)
                         .intersected(QRectF(0, event->rect().top(), width(), event->rect().height()));
  constexpr qreal rowsAtOnce = 32;
  for (qreal top = run.top(); top < run.bottom(); top += rowsAtOnce) {
    painter.fillRect(QRectF(run.left(), top, run.width(), std::min(rowsAtOnce, run.bottom() - top)), line);
  }
}

DiaryStickyColumn::DiaryStickyColumn(QWidget* label, int gap, QWidget* parent)
    : QWidget(parent), label_(label), gap_(gap) {
  label_->setParent(this);
  setAttribute(Qt::WA_StaticContents);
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
  setAttribute(Qt::WA_StaticContents);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  place(std::move(inputs_.rows));
}

DiaryTimelineView::~DiaryTimelineView() {
  // Rows taken off the timeline have no parent to delete them.
  while (!retiring_.empty()) {
    delete retiring_.back().data();
    retiring_.pop_back();
  }
}

bool DiaryTimelineView::keeps(const Inputs& inputs) const {
  return !retired_ && inputs.card.showProject == inputs_.card.showProject &&
         inputs.card.maximumWidth == inputs_.card.maximumWidth;
}

void DiaryTimelineView::update(Inputs inputs) {
  // The shown rows read the rows shown until now, which stay until they are placed anew.
  std::shared_ptr<const std::vector<DiaryTimeline::Row>> rows = std::move(inputs.rows);
  inputs.rows = std::move(inputs_.rows);
  inputs_ = std::move(inputs);
  place(std::move(rows));
}

void DiaryTimelineView::place(std::shared_ptr<const std::vector<DiaryTimeline::Row>> shared) {
  const std::vector<DiaryTimeline::Row>& rows = *shared;
  std::map<std::string, std::unique_ptr<Shown>> before;
  for (auto& shown : rows_) {
    const std::string id = shown->row->id();
    before.emplace(id, std::move(shown));
  }
  rows_.clear();
  columns_.clear();
  rails_.clear();
  // The kept rows go back in their new order; the new ones are made as the made rows reach them.
  while (QLayoutItem* item = layout()->takeAt(0)) delete item;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    DiaryRowTexts texts = rowTexts(rows[i], inputs_);
    std::string look = lookOf(rows[i], texts, inputs_.copied);
    std::unique_ptr<Shown> shown;
    if (const auto kept = before.find(rows[i].id()); kept != before.end() && kept->second->look == look) {
      shown = std::move(kept->second);
      before.erase(kept);
      for (std::size_t card = 0; card < shown->made.size(); ++card) {
        if (shown->row->entries[card] != rows[i].entries[card]) remake(*shown, card, rows[i].entries[card]);
      }
      shown->row = &rows[i];
    } else {
      shown = std::make_unique<Shown>(Shown{.row = &rows[i], .texts = std::move(texts), .look = std::move(look)});
    }
    if (shown->widget) {
      shown->rail->setLast(i + 1 == rows.size());
      layout()->addWidget(shown->widget);
      columns_.push_back(shown->column);
      rails_.push_back(shown->rail);
    }
    rows_.push_back(std::move(shown));
  }
  for (auto& [id, gone] : before) {
    if (gone->widget) discard(gone->widget);
  }
  inputs_.rows = std::move(shared);
  building_ = 0;
  advance();
  if (area_) follow(area_);
  scheduleSlice();
}

void DiaryTimelineView::advance() {
  while (building_ < rows_.size() && rows_[building_]->widget &&
         rows_[building_]->made.size() == rows_[building_]->row->entries.size()) {
    ++building_;
  }
}

void DiaryTimelineView::scheduleSlice() {
  if (slicing_ || complete() || !wanted()) return;
  if (!onScreen()) return awaitScreen();
  slicing_ = true;
  // After a pause, so that what is waiting (input, painting) goes first.
  QTimer::singleShot(1, Qt::PreciseTimer, this, &DiaryTimelineView::buildSlice);
}

bool DiaryTimelineView::onScreen() const {
  const QWindow* shown = window()->windowHandle();
  return isVisible() && shown && shown->isExposed();
}

void DiaryTimelineView::awaitScreen() {
  // A hidden timeline slices again when shown.
  QWindow* shown = isVisible() ? window()->windowHandle() : nullptr;
  if (!shown || shown == awaited_) return;
  if (awaited_) awaited_->removeEventFilter(this);
  awaited_ = shown;
  shown->installEventFilter(this);
}

void DiaryTimelineView::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  scheduleSlice();
}

bool DiaryTimelineView::eventFilter(QObject* watched, QEvent* event) {
  if (watched == awaited_ && event->type() == QEvent::Expose && awaited_->isExposed()) {
    awaited_->removeEventFilter(this);
    awaited_ = nullptr;
    // Set before the window paints, which the first slice comes after.
    scheduleSlice();
  }
  return QWidget::eventFilter(watched, event);
}

bool DiaryTimelineView::wanted() const {
  if (!area_) return true;
  const int reach = area_->mapTo(window(), QPoint(0, 3 * area_->height())).y();
  return mapTo(window(), QPoint(0, buildingTop())).y() < reach;
}

int DiaryTimelineView::buildingTop() const {
  // The rows above the one being made are all made.
  if (const QWidget* building = rows_[building_]->widget) return building->y();
  return building_ == 0 ? 0 : rows_[building_ - 1]->widget->geometry().bottom() + 1;
}

int DiaryTimelineView::measuredWidth() const {
  const int width = testAttribute(Qt::WA_Resized) ? this->width() : inputs_.width;
  return width - cardsInset;
}

void DiaryTimelineView::makeSome(qint64 budget) {
  QElapsedTimer clock;
  clock.start();
  // Another card is made only if it fits in what is left, with the showing of the cards made: the budget
  // holds for the whole slice, not only up to its last card.
  const auto fits = [&] { return clock.nsecsElapsed() + cardCost_ + placeCost_ < budget; };
  const int width = measuredWidth();
  do {
    if (!rows_[building_]->widget) {
      makeRow(building_);
      advance();
      continue;
    }
    // The cards a slice makes for one row share a holder, shown once and
    // before it joins the row: showing a widget that is in a layout lays out
    // every layout above it, so showing each card would lay the page out
    // once per card.
    Shown& shown = *rows_[building_];
    QVBoxLayout* column = shown.cards;
    auto* group = new QWidget(column->parentWidget());
    group->setAttribute(Qt::WA_StaticContents);
    auto* cards = new QVBoxLayout(group);
    cards->setContentsMargins(0, 0, 0, 0);
    cards->setSpacing(column->spacing());
    do {
      const qint64 started = clock.nsecsElapsed();
      DiaryEntryCard* made = card(shown.row->entries[shown.made.size()], group);
      shown.made.push_back(made);
      auto* item = new NarrowedCard(made);
      cards->addItem(item);
      // Polished and measured as it is made, so that the slice's budget counts what showing it costs.
      made->ensurePolished();
      if (width > 0) item->heightForWidth(width);
      cardCost_ = clock.nsecsElapsed() - started;
    } while (shown.made.size() < shown.row->entries.size() && fits());
    const qint64 placing = clock.nsecsElapsed();
    // Measured and sized here, the texts keep their heights for the layout that follows.
    if (width > 0) group->resize(width, group->heightForWidth(width));
    // Shown below the row's content, out of sight until the layout puts it in place: shown over the cards
    // before it, it would repaint them.
    group->move(0, column->parentWidget()->height());
    group->show();
    // Before the row's stretch and the gap after it.
    column->insertWidget(column->count() - 2, group);
    grow(column->parentWidget());
    placeCost_ = clock.nsecsElapsed() - placing;
    advance();
  } while (!complete() && fits());
}

DiaryEntryCard* DiaryTimelineView::card(const DiaryEntry& entry, QWidget* group) const {
  DiaryEntryCard::Options options = inputs_.card;
  options.copied = inputs_.copied == DiaryPageTexts::copyKey(entry);
  return new DiaryEntryCard(entry, options, group);
}

void DiaryTimelineView::remake(Shown& shown, std::size_t index, const DiaryEntry& entry) {
  DiaryEntryCard* old = shown.made[index];
  QWidget* group = old->parentWidget();
  auto* cards = static_cast<QVBoxLayout*>(group->layout());
  const int place = cards->indexOf(old);
  delete cards->takeAt(place);
  shown.made[index] = card(entry, group);
  cards->insertItem(place, new NarrowedCard(shown.made[index]));
  shown.made[index]->show();
  // Deleted later, as a retired row's cards are: its own button may be what led here.
  old->hide();
  old->setParent(nullptr);
  retiring_.emplace_back(old);
  deleteCards(old);
  const int width = measuredWidth();
  if (width > 0) group->resize(width, group->heightForWidth(width));
  grow(group);
}

void DiaryTimelineView::grow(QWidget* holder) {
  // Each widget that holds the new cards, up to the one a scroll area moves, measures them from now on and takes
  // the height it needs at once: a layout run at a holder's old height would squeeze every row and card above it
  // to nothing, and the next would stretch them back.
  for (; holder; holder = holder->parentWidget()) {
    holder->updateGeometry();
    const int needed = holder->heightForWidth(holder->width());
    if (holder->testAttribute(Qt::WA_Resized) && needed > holder->height()) holder->resize(holder->width(), needed);
    if (!holder->parentWidget() || !holder->parentWidget()->layout()) break;
  }
}

void DiaryTimelineView::buildSlice() {
  slicing_ = false;
  if (complete() || !wanted()) return;
  if (!onScreen()) return awaitScreen();
  makeSome(sliceBudget);
  scheduleSlice();
  emit grown();
}

int DiaryTimelineView::builtHeight(int width) const {
  // The rows down to the one being made; the rows below have no cards yet.
  int height = 0;
  for (std::size_t i = 0; i < rows_.size() && i <= building_; ++i) {
    if (const QWidget* row = rows_[i]->widget) height += row->heightForWidth(width);
  }
  return height;
}

void DiaryTimelineView::fill(int height) {
  // Without room for cards, as before the page is laid out, the texts would be measured at widths they never get.
  if (measuredWidth() <= 0) return;
  const int width = measuredWidth() + cardsInset;
  // A card at a time, so that no more are made now than the height needs.
  while (!complete() && builtHeight(width) < height) makeSome(0);
  emit grown();
}

void DiaryTimelineView::retire() {
  hide();
  setParent(nullptr);
  retired_ = true;
  building_ = rows_.size();
  deleteCards(this);
}

void DiaryTimelineView::discard(QWidget* row) {
  row->hide();
  // Off the timeline at once, as a retired timeline is off the page.
  row->setParent(nullptr);
  // Deleted after its cards: the list is deleted from its end.
  retiring_.emplace_back(row);
  deleteCards(row);
}

void DiaryTimelineView::deleteCards(QWidget* holder) {
  for (DiaryEntryCard* card : holder->findChildren<DiaryEntryCard*>()) retiring_.emplace_back(card);
  if (deleting_) return;
  deleting_ = true;
  // Not now: a card's own button may be what led here. Nor in the turn's posted events, which follow what led
  // here at once: after a pause, like the next slices.
  QTimer::singleShot(1, Qt::PreciseTimer, this, &DiaryTimelineView::deleteSlice);
}

void DiaryTimelineView::deleteSlice() {
  QElapsedTimer clock;
  clock.start();
  while (!retiring_.empty() && clock.nsecsElapsed() < deleteBudget) {
    delete retiring_.back().data();
    retiring_.pop_back();
  }
  if (!retiring_.empty()) {
    QTimer::singleShot(1, Qt::PreciseTimer, this, &DiaryTimelineView::deleteSlice);
    return;
  }
  deleting_ = false;
  if (retired_) deleteLater();
}

void DiaryTimelineView::follow(const QWidget* area) {
  area_ = area;
  for (DiaryStickyColumn* column : columns_) column->follow(area);
  scheduleSlice();
}

void DiaryTimelineView::makeRow(std::size_t index) {
  Shown& shown = *rows_[index];
  const DiaryTimeline::Row& row = *shown.row;
  const bool day = row.kind == DiaryTimeline::Row::Kind::day;
  auto* widget = new QWidget(this);
  widget->setAttribute(Qt::WA_StaticContents);
  widget->setObjectName(QString::fromStdString("diary-row/" + row.id()));
  auto* layout = new QHBoxLayout(widget);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  auto* column = new DiaryStickyColumn(when(row, shown.texts), day ? 22 : 20, widget);
  layout->addWidget(column);
  auto* rail = new DiaryRail(day, false, widget);
  layout->addWidget(rail);
  auto* content = new QWidget(widget);
  content->setAttribute(Qt::WA_StaticContents);
  auto* cards = new QVBoxLayout(content);
  cards->setContentsMargins(0, day ? 0 : 1, 0, 0);
  cards->setSpacing(10);
  if (!day) {
    auto* text = new ThemedLabel(QString::fromStdString(shown.texts.detail), TextStyle::callout,
                                 Theme::secondary, std::nullopt, content);
    cards->addWidget(text);
  }
  cards->addStretch(1);
  // The gap after the row belongs to it, so the rail's line crosses it.
  cards->addSpacing(day ? 22 : 20);
  layout->addWidget(content, 1);
  rail->setLast(index + 1 == rows_.size());
  shown.widget = widget;
  shown.cards = cards;
  shown.column = column;
  shown.rail = rail;
  // After the made rows above it.
  const auto place = std::count_if(rows_.begin(), rows_.begin() + static_cast<std::ptrdiff_t>(index),
                                   [](const std::unique_ptr<Shown>& above) { return above->widget != nullptr; });
  columns_.insert(columns_.begin() + place, column);
  rails_.insert(rails_.begin() + place, rail);
  // Shown at once, below what is made and out of sight until the layout puts it in place, so that it is polished
  // within this slice and repaints nothing above it; shown in a layout, it would be shown with every other row
  // made meanwhile, all at once, later.
  const int width = measuredWidth() + cardsInset;
  if (width > cardsInset) widget->resize(width, widget->heightForWidth(width));
  widget->move(0, height());
  widget->show();
  static_cast<QVBoxLayout*>(this->layout())->insertWidget(static_cast<int>(place), widget);
  if (area_) column->follow(area_);
  grow(this);
}

QWidget* DiaryTimelineView::when(const DiaryTimeline::Row& row, const DiaryRowTexts& texts) {
  const bool day = row.kind == DiaryTimeline::Row::Kind::day;
  auto* column = new QWidget;
  auto* layout = new QVBoxLayout(column);
  layout->setContentsMargins(0, day ? 12 : 1, 0, 0);
  layout->setSpacing(3);
  const auto label = [&](const std::string& text, TextStyle style, ThemeColor color, std::optional<QFont::Weight> weight) {
    auto* made = new ThemedLabel(QString::fromStdString(text), style, color, weight, column);
    layout->addWidget(made);
    return made;
  };
  if (day) {
    label(texts.date, TextStyle::body, Theme::text, std::nullopt)->setFont(withTabularDigits(systemFont(15, QFont::DemiBold)));
    label(texts.detail, TextStyle::caption, Theme::secondary, std::nullopt);
  } else {
    label(texts.date, TextStyle::callout, Theme::secondary, std::nullopt)
        ->setFont(withTabularDigits(textFont(TextStyle::callout)));
  }
  const bool early = day && std::any_of(row.entries.begin(), row.entries.end(), [](const DiaryEntry& e) { return e.early(); });
  if (texts.today || early) {
    layout->addSpacing(3);
    auto* chip = new Chip(texts.today ? "Today" : "Early", texts.today ? Theme::Tint::purple : Theme::Tint::amber,
                          std::nullopt, column);
    chip->setObjectName(texts.today ? "diary-today" : "diary-early");
    if (!texts.today) chip->setToolTip("This workday has not yet been refreshed through its cutoff.");
    layout->addWidget(chip, 0, Qt::AlignLeft);
  }
  return column;
}

}  // namespace pendrel
