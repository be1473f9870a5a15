// The week grid's ruler, columns and marks.
#include "app/ui/timeline/activity_week.h"

#include <QAccessibleWidget>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <future>
#include <thread>

#include "app/ui/kit/heading_label.h"
#include "app/ui/kit/shown_text.h"
#include "app/ui/kit/symbols.h"
#include "app/ui/kit/text_styles.h"
#include "app/ui/kit/theme.h"
#include "app/ui/kit/themed_label.h"
#include "app/ui/timeline/core/row_values.h"
#include "app/ui/timeline/paint_color.h"

namespace pendrel {

namespace {

constexpr TimeSource sources[] = {TimeSource::automatic, TimeSource::toggl};

QString qt(const std::string& text) { return QString::fromStdString(text); }

// The hour labels beside the columns, moved up by 7 so each sits on its line.
class Ruler : public QWidget {
 public:
  Ruler() {
    setFont(withTabularDigits(textFont(TextStyle::caption)));
    const QFontMetrics metrics(font());
    setFixedWidth(metrics.horizontalAdvance("24:00") + 8);
    // The last label, "24:00", sits on the grid's bottom line and reaches below it.
    setFixedHeight(int(ActivityWeek::headerHeight + ActivityWeek::gridHeight) - 7 + metrics.height());
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setPen(Theme::secondary.current());
    const QFontMetricsF metrics(font());
    const std::vector<std::string> labels = ActivityWeek::rulerLabels();
    for (std::size_t i = 0; i < labels.size(); ++i) {
      const double y = ActivityWeek::headerHeight + double(i) * ActivityWeek::gridHeight * 0.25 - 7;
      painter.drawText(QRectF(0, y, width() - 8, metrics.height()), Qt::AlignRight | Qt::AlignTop, qt(labels[i]));
    }
  }
};

// A day's column as assistive tools read it: the day, its counts as the
// value, what a press does as the description, and the press itself.
class WeekColumnInterface : public QAccessibleWidget {
 public:
  explicit WeekColumnInterface(WeekColumn* column) : QAccessibleWidget(column, QAccessible::Button) {}

  QString text(QAccessible::Text kind) const override {
    const auto* column = static_cast<const WeekColumn*>(widget());
    switch (kind) {
      case QAccessible::Name: return column->accessibleName();
      case QAccessible::Value: return qt(ActivityWeek::accessibilityValue(column->day()));
      case QAccessible::Description: return "Opens the daily timeline";
      default: return QAccessibleWidget::text(kind);
    }
  }
  QStringList actionNames() const override {
    return widget()->isEnabled() ? QStringList{pressAction()} : QStringList{};
  }
  void doAction(const QString& name) override {
    if (name == pressAction() && widget()->isEnabled()) static_cast<WeekColumn*>(widget())->click();
  }
};

QAccessibleInterface* weekColumnFactory(const QString&, QObject* object) {
  auto* column = qobject_cast<WeekColumn*>(object);
  return column ? new WeekColumnInterface(column) : nullptr;
}

}  // namespace

WeekColumn::WeekColumn(const DayActivity& day, const DateTexts& texts, double now, QWidget* parent)
    : QAbstractButton(parent), day_(day), texts_(texts), today_(texts.sameDay(day.dayStart, now)) {
  weekday_ = qt(texts.formatted(day.dayStart, "EEE"));
  dayNumber_ = qt(texts.formatted(day.dayStart, "d"));
  setEnabled(day.dayStart <= now);
  setCursor(Qt::PointingHandCursor);
  static const bool accessible = [] {
    QAccessible::installFactory(weekColumnFactory);
    return true;
  }();
  (void)accessible;
  setAccessibleName(qt(ActivityWeek::dayTitle(day, texts)));
  setToolTip(plainToolTip(qt(ActivityWeek::helpText(day, texts))));
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QSize WeekColumn::sizeHint() const { return {60, int(ActivityWeek::headerHeight + ActivityWeek::gridHeight)}; }

const std::vector<ActivityWeek::Mark>& WeekColumn::marks() const {
  if (marksWidth_ != width()) {
    marksWidth_ = width();
    marks_ = ActivityWeek::marks(day_, width(), ActivityWeek::gridHeight, texts_.zone());
  }
  return marks_;
}

WeekColumn::CanvasKey WeekColumn::canvasKey() const {
  return {width(),
          devicePixelRatioF(),
          Theme::secondary.current().rgba(),
          palette().color(QPalette::Window).rgba(),
          resolve(RowValues::calendarTint(TimeSource::automatic)).rgba(),
          resolve(RowValues::calendarTint(TimeSource::toggl)).rgba()};
}

void WeekColumn::keepCanvas(const CanvasKey& key, QImage canvas) const {
  canvasKey_ = key;
  canvas_ = std::move(canvas);
}

QImage WeekColumn::blankCanvas(const CanvasKey& key) {
  QImage canvas(QSize(key.width, int(ActivityWeek::gridHeight)) * key.ratio, QImage::Format_ARGB32_Premultiplied);
  canvas.setDevicePixelRatio(key.ratio);
  canvas.fill(Qt::transparent);
  return canvas;
}

void WeekColumn::drawCanvas(QImage& canvas, const CanvasKey& key, const std::vector<ActivityWeek::Mark>& marks,
                            std::optional<std::pair<int, int>> rows) {
  QPainter painter(&canvas);
  painter.setRenderHint(QPainter::Antialiasing);
  if (rows) painter.setClipRect(QRect(0, rows->first, key.width, rows->second - rows->first));
  // A mark's outline and its smoothed edges reach a pixel beyond it.
  const auto touchesRows = [&](double top, double bottom) {
    return !rows || (bottom + 2 > rows->first && top - 2 < rows->second);
  };
  const QColor line = QColor::fromRgba(key.line);
  QColor faint = line;
  faint.setAlphaF(0.25);
  painter.setPen(QPen(faint, 1));
  for (double y : ActivityWeek::hourLines(ActivityWeek::gridHeight)) {
    if (touchesRows(y, y)) painter.drawLine(QPointF(0, y), QPointF(key.width, y));
  }
  painter.setPen(QPen(QColor::fromRgba(key.outline), 1));
  for (const ActivityWeek::Mark& mark : marks) {
    if (!touchesRows(mark.y, mark.y + mark.height)) continue;
    QColor fill = mark.ignored ? line : QColor::fromRgba(mark.source == TimeSource::toggl ? key.toggl : key.automatic);
    fill.setAlphaF(mark.ignored ? 0.33 : 0.78);
    painter.setBrush(fill);
    painter.drawRoundedRect(QRectF(mark.x, mark.y, mark.width, mark.height), 2, 2);
  }
}

const QImage& WeekColumn::canvas() const {
  const CanvasKey key = canvasKey();
  if (!canvasIsCurrent(key)) {
    QImage drawn = blankCanvas(key);
    drawCanvas(drawn, key, marks());
    keepCanvas(key, std::move(drawn));
  }
  return canvas_;
}

void WeekColumn::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  if (today_) {
    QColor tint = Theme::accent.current();
    tint.setAlphaF(0.06);
    painter.fillRect(rect(), tint);
  }
  if (!isEnabled()) painter.setOpacity(0.45);
  const QColor ink = (today_ ? Theme::accent : Theme::text).current();
  const QFont weekdayFont = textFont(TextStyle::caption);
  const QFont dayFont = withTabularDigits(textFont(TextStyle::callout, QFont::DemiBold));
  const QFontMetricsF weekdayMetrics(weekdayFont), dayMetrics(dayFont);
  const double top = (ActivityWeek::headerHeight - weekdayMetrics.height() - 1 - dayMetrics.height()) / 2;
  painter.setPen(ink);
  painter.setFont(weekdayFont);
  painter.drawText(QRectF(0, top, width(), weekdayMetrics.height()), Qt::AlignHCenter | Qt::AlignVCenter, weekday_);
  painter.setFont(dayFont);
  painter.drawText(QRectF(0, top + weekdayMetrics.height() + 1, width(), dayMetrics.height()),
                   Qt::AlignHCenter | Qt::AlignVCenter, dayNumber_);

  painter.drawImage(QPointF(0, ActivityWeek::headerHeight), canvas());
  painter.setOpacity(1);
  painter.fillRect(QRectF(0, 0, 1, height()), Theme::separator.current());
}

ActivityWeekView::ActivityWeekView(const std::vector<DayActivity>& days, DateTexts texts, double now,
                                   std::function<void(double)> openDay, QWidget* parent)
    : QWidget(parent) {
  setObjectName("timeline-week");
  auto* stack = new QVBoxLayout(this);
  stack->setContentsMargins(0, 0, 0, 0);
  stack->setSpacing(12);
  auto* header = new QHBoxLayout;
  header->setSpacing(15);
  auto* label = new HeadingLabel(qt(ActivityWeek::weekLabel(days, texts)), 20);
  label->setObjectName("timeline-week-label");
  header->addWidget(label);
  header->addStretch(1);
  for (TimeSource source : sources) {
    const QColor tint = resolve(RowValues::calendarTint(source));
    auto* symbol = new QLabel;
    symbol->setPixmap(Symbols::pixmap(icon(source), tint, 12, symbol->devicePixelRatioF()));
    header->addWidget(symbol);
    auto* text = new ThemedLabel(qt(calendarLabel(source)), TextStyle::caption, Theme::secondary);
    text->setColor(tint);
    header->addWidget(text);
  }
  stack->addLayout(header);
  auto* grid = new QHBoxLayout;
  grid->setSpacing(0);
  grid->addWidget(new Ruler, 0, Qt::AlignTop);
  for (const DayActivity& day : days) {
    auto* column = new WeekColumn(day, texts, now, this);
    connect(column, &WeekColumn::clicked, this, [openDay, start = day.dayStart] { openDay(start); });
    grid->addWidget(column, 1);
    columns_.push_back(column);
  }
  if (days.empty()) grid->addStretch(1);
  stack->addLayout(grid);
  if (!ActivityWeek::hasRows(days)) {
    auto* empty = new ThemedLabel("No auto-tracked or imported time this week.", TextStyle::callout, Theme::secondary);
    empty->setObjectName("timeline-week-empty");
    stack->addWidget(empty);
  }
}

void ActivityWeekView::paintEvent(QPaintEvent*) {
  struct Stale {
    WeekColumn* column;
    WeekColumn::CanvasKey key;
    const std::vector<ActivityWeek::Mark>* marks;
    QImage canvas;
    uchar* pixels;
  };
  std::vector<Stale> stale;
  for (WeekColumn* column : columns_) {
    const WeekColumn::CanvasKey key = column->canvasKey();
    if (!column->isVisible() || column->canvasIsCurrent(key)) continue;
    QImage canvas = WeekColumn::blankCanvas(key);
    uchar* pixels = canvas.bits();
    stale.push_back({column, key, &column->marks(), std::move(canvas), pixels});
  }
  if (stale.size() < 2) return;
  // Bands of whole pixels at whole-number scales; at others each picture is drawn by one thread.
  struct Band {
    const Stale* picture;
    std::optional<std::pair<int, int>> rows;
  };
  constexpr int bandsPerColumn = 4;
  static_assert(int(ActivityWeek::gridHeight) % bandsPerColumn == 0, "the bands cover every row");
  const int bandHeight = int(ActivityWeek::gridHeight) / bandsPerColumn;
  std::vector<Band> bands;
  for (const Stale& each : stale) {
    if (each.key.ratio != std::floor(each.key.ratio)) {
      bands.push_back({&each, std::nullopt});
      continue;
    }
    for (int i = 0; i < bandsPerColumn; ++i) bands.push_back({&each, std::pair(i * bandHeight, (i + 1) * bandHeight)});
  }
  // Each band draws through its own picture over the column's pixels, writing only its rows.
  std::atomic<std::size_t> next = 0;
  const auto drawBands = [&] {
    for (std::size_t i = next++; i < bands.size(); i = next++) {
      const Stale& picture = *bands[i].picture;
      QImage rows(picture.pixels, picture.canvas.width(), picture.canvas.height(), picture.canvas.bytesPerLine(),
                  picture.canvas.format());
      rows.setDevicePixelRatio(picture.key.ratio);
      WeekColumn::drawCanvas(rows, picture.key, *picture.marks, bands[i].rows);
    }
  };
  const std::size_t threads = std::max(2u, std::thread::hardware_concurrency());
  const std::size_t helpers = std::min(bands.size(), threads) - 1;
  std::vector<std::future<void>> drawing;
  for (std::size_t i = 0; i < helpers; ++i) drawing.push_back(std::async(std::launch::async, drawBands));
  drawBands();
  for (std::future<void>& each : drawing) each.get();
  for (Stale& each : stale) each.column->keepCanvas(each.key, std::move(each.canvas));
}

}  // namespace pendrel
