// The week grid's ruler, columns and marks.
#include "app/ui/timeline/activity_week.h"

#include <QAccessibleWidget>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>
#include <future>

#include "app/ui/kit/heading_label.h"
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
    setFixedHeight(int(ActivityWeek::headerHeight + ActivityWeek::gridHeight));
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
  setToolTip(qt(ActivityWeek::helpText(day, texts)));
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

QImage WeekColumn::drawCanvas(const CanvasKey& key, const std::vector<ActivityWeek::Mark>& marks) {
  QImage canvas(QSize(key.width, int(ActivityWeek::gridHeight)) * key.ratio, QImage::Format_ARGB32_Premultiplied);
  canvas.setDevicePixelRatio(key.ratio);
  canvas.fill(Qt::transparent);
  QPainter painter(&canvas);
  painter.setRenderHint(QPainter::Antialiasing);
  const QColor line = QColor::fromRgba(key.line);
  QColor faint = line;
  faint.setAlphaF(0.25);
  painter.setPen(QPen(faint, 1));
  for (double y : ActivityWeek::hourLines(ActivityWeek::gridHeight)) painter.drawLine(QPointF(0, y), QPointF(key.width, y));
  painter.setPen(QPen(QColor::fromRgba(key.outline), 1));
  for (const ActivityWeek::Mark& mark : marks) {
    QColor fill = mark.ignored ? line : QColor::fromRgba(mark.source == TimeSource::toggl ? key.toggl : key.automatic);
    fill.setAlphaF(mark.ignored ? 0.33 : 0.78);
    painter.setBrush(fill);
    painter.drawRoundedRect(QRectF(mark.x, mark.y, mark.width, mark.height), 2, 2);
  }
  return canvas;
}

const QImage& WeekColumn::canvas() const {
  const CanvasKey key = canvasKey();
  if (!canvasIsCurrent(key)) keepCanvas(key, drawCanvas(key, marks()));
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
    std::future<QImage> canvas;
  };
  std::vector<Stale> stale;
  for (WeekColumn* column : columns_) {
    const WeekColumn::CanvasKey key = column->canvasKey();
    if (column->isVisible() && !column->canvasIsCurrent(key)) stale.push_back({column, key, {}});
  }
  if (stale.size() < 2) return;
  // The first is drawn here while the others draw beside it.
  for (std::size_t i = 1; i < stale.size(); ++i) {
    stale[i].canvas =
        std::async(std::launch::async, &WeekColumn::drawCanvas, stale[i].key, std::cref(stale[i].column->marks()));
  }
  const Stale& first = stale.front();
  first.column->keepCanvas(first.key, WeekColumn::drawCanvas(first.key, first.column->marks()));
  for (std::size_t i = 1; i < stale.size(); ++i) stale[i].column->keepCanvas(stale[i].key, stale[i].canvas.get());
}

}  // namespace pendrel
