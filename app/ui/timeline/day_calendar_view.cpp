// The day calendar's frame: empty text, header row, hour axis, tracks, scrolling and the rule-save alert.
#include "app/ui/timeline/day_calendar_view.h"

#include <QHelpEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include "app/ui/kit/alert_box.h"
#include "app/ui/kit/display_text.h"
#include "app/ui/kit/inspector.h"
#include "app/ui/kit/shown_text.h"
#include "app/ui/kit/text_styles.h"
#include "app/ui/kit/theme.h"
#include "core/engine/base/values.h"

namespace pendrel {

using DayCalendar::Column;
using DayCalendar::HourRange;
using DayCalendar::Item;
using DayCalendar::Placement;
using DayCalendar::BlockFrame;
using DayCalendar::Face;

namespace {

std::vector<std::optional<double>> limitsOf(const std::vector<Column>& columns, bool preview) {
  std::vector<std::optional<double>> limits;
  for (const Column& column : columns) limits.push_back(DayCalendar::widthLimit(preview, column));
  return limits;
}

}  // namespace

// The header row: a spacer over the axis, then each column's title and subtitle, over the card colour.
class DayCalendarView::HeaderRow : public QWidget, public PaintedParts {
 public:
  explicit HeaderRow(QWidget* parent) : QWidget(parent) { PaintedAccessibility::install(); }

  // Each column's header, as assistive tools read it: title and subtitle.
  std::vector<PaintedPart> accessibleParts() const override {
    std::vector<PaintedPart> parts;
    for (std::size_t i = 0; i < columns_.size() && i < spans_.size(); ++i) {
      const QString title = QString::fromStdString(preview_ ? columns_[i].subtitle
                                                            : columns_[i].title + ", " + columns_[i].subtitle);
      parts.push_back({QAccessible::ColumnHeader, title, {},
                       QRectF(spans_[i].x, 0, spans_[i].width, height()).toAlignedRect(), {}});
    }
    return parts;
  }

  void show(std::vector<Column> columns, bool preview) {
    columns_ = std::move(columns);
    preview_ = preview;
    setFixedHeight(int(DayCalendar::headerHeight(preview)));
    update();
  }
  void place(std::vector<DayCalendar::ColumnSpan> spans) {
    spans_ = std::move(spans);
    update();
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.fillRect(rect(), Theme::card.current());
    const QFont titleFont = textFont(TextStyle::callout, QFont::DemiBold);
    const QFont subtitleFont = textFont(TextStyle::caption);
    for (std::size_t i = 0; i < columns_.size() && i < spans_.size(); ++i) {
      const Column& column = columns_[i];
      const QRectF cell(spans_[i].x, 0, spans_[i].width, height());
      painter.fillRect(QRectF(cell.left(), 0, 1, height()), Theme::separator.current());
      const QRectF inner = cell.adjusted(8, 0, -8, 0);
      const QFontMetricsF titleMetrics(titleFont);
      const QFontMetricsF subtitleMetrics(subtitleFont);
      const int subtitleLines = preview_ ? 2 : 1;
      const double textHeight =
          (preview_ ? 0 : titleMetrics.height() + 1) + subtitleMetrics.height() * subtitleLines;
      double y = std::max(0.0, (height() - textHeight) / 2);
      if (!preview_) {
        painter.setFont(titleFont);
        painter.setPen(column.id == "you" ? Theme::accent.current() : Theme::text.current());
        painter.drawText(QRectF(inner.left(), y, inner.width(), titleMetrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
                         elidedLine(titleMetrics, QString::fromStdString(column.title), inner.width()));
        y += titleMetrics.height() + 1;
      }
      painter.setFont(subtitleFont);
      painter.setPen(Theme::secondary.current());
      const QString subtitle = QString::fromStdString(column.subtitle);
      if (subtitleLines == 1) {
        painter.drawText(QRectF(inner.left(), y, inner.width(), subtitleMetrics.height()),
                         Qt::AlignLeft | Qt::AlignVCenter,
                         elidedLine(subtitleMetrics, subtitle, inner.width()));
      } else {
        painter.drawText(QRectF(inner.left(), y, inner.width(), subtitleMetrics.height() * 2),
                         Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, subtitle);
      }
    }
    QColor hairline = Theme::hairline.current();
    painter.fillRect(QRectF(0, height() - 1, width(), 1), hairline);
  }

  bool event(QEvent* event) override {
    if (event->type() == QEvent::ToolTip) {
      const QPoint at = static_cast<QHelpEvent*>(event)->pos();
      for (std::size_t i = 0; i < columns_.size() && i < spans_.size(); ++i) {
        if (at.x() >= spans_[i].x && at.x() < spans_[i].x + spans_[i].width) {
          setToolTip(plainToolTip(QString::fromStdString(columns_[i].title + " \u00b7 " + columns_[i].subtitle)));
          return QWidget::event(event);
        }
      }
      setToolTip({});
    }
    return QWidget::event(event);
  }

 private:
  std::vector<Column> columns_;
  std::vector<DayCalendar::ColumnSpan> spans_;
  bool preview_ = false;
};

// The scrolled content: the hour axis painted on the left and the tracks beside it.
class DayCalendarView::Content : public QWidget {
 public:
  Content(DayCalendarView& view, QWidget* parent) : QWidget(parent), view_(view) {}

  // The preview's one-point top row lies above the hours.
  double top() const { return view_.calendar_ && view_.calendar_->preview() ? 1 : 0; }

  void arrange() {
    const auto& columns = view_.columns_;
    const bool preview = view_.calendar_ && view_.calendar_->preview();
    const std::vector<DayCalendar::ColumnSpan> spans = DayCalendar::columnSpans(width(), limitsOf(columns, preview));
    for (std::size_t i = 0; i < view_.tracks_.size() && i < spans.size(); ++i) {
      view_.tracks_[i]->setGeometry(int(spans[i].x), int(top()), int(spans[i].width), int(DayCalendar::contentHeight(view_.range_)));
    }
    view_.header_->place(spans);
  }

 protected:
  void resizeEvent(QResizeEvent*) override { arrange(); }

  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.fillRect(rect(), Theme::card.current());
    const bool preview = view_.calendar_ && view_.calendar_->preview();
    const HourRange range = view_.range_;
    const QFont font = withTabularDigits(textFont(TextStyle::caption2));
    painter.setFont(font);
    painter.setPen(Theme::secondary.current());
    const QFontMetricsF metrics(font);
    for (int hour = range.lower; hour < range.upper; ++hour) {
      const QString label = QString::fromStdString(DayCalendar::axisLabel(hour, range, preview));
      if (label.isEmpty()) continue;
      const double y = top() + (hour - range.lower) * DayCalendar::hourHeight + DayCalendar::axisLabelOffset(hour, range, preview);
      painter.drawText(QRectF(0, y, DayCalendar::axisWidth - 6, metrics.height()), Qt::AlignRight | Qt::AlignTop, label);
    }
  }

 private:
  DayCalendarView& view_;
};

QWidget* DayCalendarView::header() const { return header_; }

DayCalendarView::DayCalendarView(Inspector* inspector, DateTexts texts, QWidget* parent, CalendarTrack::Clock clock)
    : QWidget(parent),
      inspector_(inspector),
      texts_(std::move(texts)),
      clock_(clock ? std::move(clock) : CalendarTrack::Clock([] { return double(Values::nowMillis()); })) {
  setAutoFillBackground(false);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);

  empty_ = new QLabel(this);
  empty_->setFont(textFont(TextStyle::callout));
  empty_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  empty_->setContentsMargins(20, 20, 20, 20);
  QPalette emptyPalette = empty_->palette();
  emptyPalette.setColor(QPalette::WindowText, Theme::secondary.current());
  empty_->setPalette(emptyPalette);
  column->addWidget(empty_, 1);

  frame_ = new QWidget(this);
  auto* stack = new QVBoxLayout(frame_);
  stack->setContentsMargins(0, 0, 0, 0);
  stack->setSpacing(0);
  header_ = new HeaderRow(frame_);
  stack->addWidget(header_);
  scroll_ = new QScrollArea(frame_);
  scroll_->setFrameShape(QFrame::NoFrame);
  scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroll_->setWidgetResizable(true);
  scroll_->setStyleSheet(QStringLiteral(
      "QScrollArea { background: transparent; }"
      "QScrollBar:vertical { background: transparent; width: 8px; margin: 0; }"
      "QScrollBar::handle:vertical { background: rgba(142, 142, 147, 0.45); border-radius: 3px; min-height: 24px;"
      " margin: 0 2px 0 0; }"
      "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0; }"
      "QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical { background: transparent; }"));
  content_ = new Content(*this, scroll_);
  scroll_->setWidget(content_);
  stack->addWidget(scroll_, 1);
  // The editable calendar's scroll area has its own height; the rest stays below it.
  stack->addStretch(0);
  column->addWidget(frame_, 1);
  frame_->hide();
}

void DayCalendarView::setDateTexts(DateTexts texts) {
  texts_ = std::move(texts);
  rebuild();
}

void DayCalendarView::setCalendar(DayCalendar::Model calendar) {
  const bool sameDay = calendar_ && calendar_->day().day == calendar.day().day;
  const bool sameSource = calendar_ && (calendar_->preview() ? std::optional(calendar_->preview()->source) : std::nullopt) ==
                                           (calendar.preview() ? std::optional(calendar.preview()->source) : std::nullopt);
  calendar_ = std::move(calendar);
  rebuild();
  if (!sameDay || !sameSource) scrollToAnchor();
}

void DayCalendarView::rebuild() {
  for (CalendarTrack* track : tracks_) delete track;
  tracks_.clear();
  if (!calendar_) return;
  shared_ = std::make_shared<const DayCalendar::Model>(*calendar_);
  columns_ = shared_->columns();
  const bool preview = shared_->preview() != nullptr;
  bool anyItem = false;
  for (const Column& column : columns_) anyItem = anyItem || !column.items.empty();
  range_ = DayCalendar::visibleRange(columns_, shared_->day());
  anchor_ = DayCalendar::anchorID(preview, shared_->anchorHour(range_.lower, columns_, clock_()), range_);
  const bool showsEmpty = preview && !anyItem;
  if (showsEmpty) {
    empty_->setText(shared_->preview()->query.empty() ? QStringLiteral("No activity here today.")
                                                      : QStringLiteral("No matching activity."));
  }
  empty_->setVisible(showsEmpty);
  frame_->setVisible(!showsEmpty);
  header_->show(columns_, preview);
  scroll_->setVerticalScrollBarPolicy(preview ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
  if (preview) {
    scroll_->setMinimumHeight(0);
    scroll_->setMaximumHeight(QWIDGETSIZE_MAX);
  } else {
    scroll_->setFixedHeight(int(DayCalendar::scrollHeight(range_) - DayCalendar::headerHeight(false)));
  }
  for (const Column& column : columns_) {
    auto* track = new CalendarTrack(shared_, column, range_, inspector_, texts_, clock_,
                                    [this](const Item& item, const DayCalendar::Appearance& look) { activate(item, look); },
                                    content_);
    track->show();
    tracks_.push_back(track);
  }
  content_->setFixedHeight(int(content_->top() + DayCalendar::contentHeight(range_)));
  content_->arrange();
  content_->update();
}

int DayCalendarView::anchorOffset() const {
  if (anchor_ == "calendar-top") return 0;
  const int hour = std::stoi(anchor_.substr(std::string("hour-").size()));
  const bool preview = calendar_ && calendar_->preview();
  return int((preview ? 1 : 0) + (hour - range_.lower) * DayCalendar::hourHeight);
}

void DayCalendarView::scrollToAnchor() {
  if (!calendar_) return;
  // Laid out first, so the scroll range already holds the new content.
  scroll_->widget()->adjustSize();
  scroll_->verticalScrollBar()->setRange(0, std::max(0, content_->height() - scroll_->viewport()->height()));
  scroll_->verticalScrollBar()->setValue(anchorOffset());
}

void DayCalendarView::paintEvent(QPaintEvent*) {
  QPainter(this).fillRect(rect(), Theme::card.current());
}

void DayCalendarView::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (shownOnce_) return;
  shownOnce_ = true;
  scrollToAnchor();
}

void DayCalendarView::activate(const Item& item, const DayCalendar::Appearance& look) {
  if (!inspector_) return;
  const QString id = QString::fromStdString(item.id);
  if (inspector_->id() == id) {
    inspector_->close();
    return;
  }
  QWidget* detail = detail_ ? detail_(item, *shared_) : nullptr;
  inspector_->show(id, QString::fromStdString(look.title), detail);
  // The detail takes the keyboard, so an editor's picker can be used at once.
  if (detail) detail->setFocus(Qt::OtherFocusReason);
}

void DayCalendarView::setRuleSaveError(const QString& message) {
  ruleSaveError_ = message;
  if (alert_) alert_->deleteLater();
  alert_ = makeAlert(QMessageBox::Warning, QStringLiteral("Couldn\u2019t save tracking rule"),
                     QStringLiteral("Couldn\u2019t save tracking rule"), message, QMessageBox::Ok, this);
  alert_->setAttribute(Qt::WA_DeleteOnClose);
  // "OK" or any other way of dismissing it clears the error.
  connect(alert_, &QMessageBox::finished, this, [this] { ruleSaveError_.reset(); });
  alert_->open();
}

}  // namespace pendrel
