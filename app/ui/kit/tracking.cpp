// Status text, snooze menu entries and the tracking pill over the recorder.
#include "app/ui/kit/tracking.h"

#include <QMenu>
#include <QPainter>
#include <chrono>

#include "app/ui/kit/bounded_menu.h"
#include "app/ui/kit/display_text.h"
#include "app/ui/kit/surfaces.h"
#include "app/ui/kit/symbols.h"
#include "app/ui/kit/text_styles.h"
#include "app/ui/kit/theme.h"

namespace pendrel {

namespace {

QString statusLabel(const FocusRecorder& recorder) {
  return QString::fromStdString(
      TrackingStatusText::label(recorder.trackingState(), std::chrono::system_clock::now()));
}

QColor white(qreal opacity) {
  QColor color(255, 255, 255);
  color.setAlphaF(float(opacity));
  return color;
}

void followRecorder(FocusRecorder& recorder, QObject* context, const std::function<void()>& refresh) {
  QObject::connect(&recorder, &FocusRecorder::enabledChanged, context, refresh);
  QObject::connect(&recorder, &FocusRecorder::snoozedUntilChanged, context, refresh);
  QObject::connect(&recorder, &FocusRecorder::statusChanged, context, refresh);
  QObject::connect(&recorder, &FocusRecorder::readyChanged, context, refresh);
  QObject::connect(&recorder, &FocusRecorder::errorChanged, context, refresh);
}

}  // namespace

QColor trackingDotColor(const FocusRecorder& recorder) {
  if (!recorder.enabled()) return white(0.55);
  if (recorder.status().kind == RecorderStatus::Kind::recording) return hexColor(0x30D158);
  return PlatformColors::orange.current();
}

TrackingStatusLabel::TrackingStatusLabel(FocusRecorder& recorder, QWidget* parent) : QLabel(parent), recorder_(recorder) {
  setTextFormat(Qt::PlainText);
  tick_.setInterval(1000);
  connect(&tick_, &QTimer::timeout, this, &TrackingStatusLabel::refresh);
  tick_.start();
  followRecorder(recorder_, this, [this] { refresh(); });
  refresh();
}

void TrackingStatusLabel::refresh() { setText(statusLabel(recorder_)); }

QList<QAction*> addSnoozeMenuItems(QMenu& menu, FocusRecorder& recorder, std::function<void()> showRules) {
  QList<QAction*> added;
  for (const SnoozeMenuItem& item : SnoozeMenuItems::items(recorder.trackingState(), bool(showRules))) {
    const QString title = QString::fromStdString(item.title);
    switch (item.kind) {
      case SnoozeMenuItem::Kind::resume:
        added << menu.addAction(title, &recorder, [&recorder] { recorder.resume(); });
        break;
      case SnoozeMenuItem::Kind::heading: added << menu.addSection(title); break;
      case SnoozeMenuItem::Kind::snooze:
        added << menu.addAction(title, &recorder, [&recorder, minutes = item.minutes] { recorder.snooze(minutes); });
        break;
      case SnoozeMenuItem::Kind::divider: added << menu.addSeparator(); break;
      case SnoozeMenuItem::Kind::rules: added << menu.addAction(title, showRules); break;
    }
  }
  return added;
}

TrackingPill::TrackingPill(FocusRecorder& recorder, std::function<void()> showRules, QWidget* parent)
    : QAbstractButton(parent), recorder_(recorder), showRules_(std::move(showRules)), menu_(new BoundedMenu(this)) {
  setFont(textFont(TextStyle::callout, QFont::Medium));
  setMinimumWidth(190);
  setMaximumWidth(260);
  setFixedHeight(26);
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  setCursor(Qt::PointingHandCursor);
  setToolTip(QString::fromUtf8(
      "Tracking is always on. Snooze it for a while, or add a don\u2019t-track rule for apps and sites."));
  connect(this, &QAbstractButton::clicked, this, &TrackingPill::openMenu);
  tick_.setInterval(1000);
  connect(&tick_, &QTimer::timeout, this, &TrackingPill::refresh);
  tick_.start();
  followRecorder(recorder_, this, [this] { refresh(); });
  refresh();
}

QSize TrackingPill::sizeHint() const {
  const int text = fontMetrics().horizontalAdvance(statusText());
  return {std::clamp(11 + 8 + 7 + text + 7 + 12 + 11, 190, 260), 26};
}


std::string TrackingPill::symbol() const { return recorder_.enabled() ? "moon.zzz" : "play.fill"; }

QString TrackingPill::statusText() const { return statusLabel(recorder_); }

void TrackingPill::refresh() {
  setEnabled(recorder_.ready());
  setAccessibleName(statusText());
  update();
}

void TrackingPill::openMenu() {
  menu_->clear();
  addSnoozeMenuItems(*menu_, recorder_, showRules_);
  menu_->popup(mapToGlobal(QPoint(0, height())));
}

void TrackingPill::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  paintCapsule(painter, QRectF(rect()), Theme::sidebarSelected.current());

  qreal x = 11;
  painter.setPen(Qt::NoPen);
  painter.setBrush(trackingDotColor(recorder_));
  painter.drawEllipse(QRectF(x, (height() - 8) / 2.0, 8, 8));
  x += 8 + 7;

  const int iconSide = textFont(TextStyle::caption2).pixelSize();
  const qreal iconLeft = width() - 11 - iconSide;
  const QRectF textArea(x, 0, std::max<qreal>(0, iconLeft - 7 - x), height());
  painter.setPen(white(0.9));
  painter.drawText(textArea, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine,
                   elidedLine(fontMetrics(), statusText(), int(textArea.width())));
  painter.drawPixmap(QPointF(std::min(iconLeft, x + fontMetrics().horizontalAdvance(statusText()) + 7),
                             (height() - iconSide) / 2.0),
                     Symbols::pixmap(symbol(), white(0.6), iconSide, devicePixelRatioF()));
}

}  // namespace pendrel
