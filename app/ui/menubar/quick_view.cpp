// The tray panel's frame, header, footer and loading.
#include "app/ui/menubar/quick_view.h"

#include <QAccessible>
#include <QApplication>
#include <QCursor>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QScreen>
#include <QScrollArea>
#include <QToolButton>
#include <chrono>

#include "app/navigation/settings_tab.h"
#include "app/ui/kit/bounded_menu.h"
#include "app/ui/kit/surfaces.h"
#include "app/ui/kit/symbols.h"
#include "app/ui/kit/text_styles.h"
#include "app/ui/kit/theme.h"
#include "app/ui/kit/themed_label.h"
#include "app/ui/kit/tracking.h"
#include "app/ui/main/page_parts.h"
#include "app/ui/menubar/menu_bar_icon.h"
#include "app/ui/menubar/quick_view_marks.h"

namespace pendrel {

namespace {

QToolButton* footerButton(const char* symbol, const QString& text, QWidget* parent) {
  auto* button = new QToolButton(parent);
  button->setAutoRaise(true);
  button->setIcon(QIcon(Symbols::pixmap(symbol, Theme::text.current(), 16, 2)));
  button->setText(text);
  button->setToolButtonStyle(text.isEmpty() ? Qt::ToolButtonIconOnly : Qt::ToolButtonTextBesideIcon);
  return button;
}

}  // namespace

MenuBarQuickView::MenuBarQuickView(FocusRecorder& recorder, LedgerModel& model, Actions actions, Runner runner,
                                   Clock clock, QWidget* parent)
    : QWidget(parent, Qt::Popup | Qt::FramelessWindowHint),
      recorder_(recorder),
      model_(model),
      actions_(std::move(actions)),
      runner_(runner ? std::move(runner)
                     : Runner([](std::vector<std::string> arguments, const QObject* receiver,
                                 std::function<void(const Ledger::Outcome&)> done) {
                         Ledger::run(std::move(arguments), std::nullopt, std::nullopt, receiver, std::move(done));
                       })),
      clock_(clock ? std::move(clock) : Clock([] {
        return static_cast<double>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                       std::chrono::system_clock::now().time_since_epoch())
                                       .count());
      })) {
  setObjectName("menuBarQuickView");
  setAttribute(Qt::WA_TranslucentBackground);
  setFixedWidth(340);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);

  auto* header = new QHBoxLayout();
  header->setContentsMargins(14, 14, 14, 14);
  header->setSpacing(10);
  dot_ = new QWidget(this);
  header->addWidget(dot_);
  auto* titles = new QVBoxLayout();
  titles->setSpacing(1);
  title_ = new ThemedLabel({}, TextStyle::headline, Theme::text, std::nullopt, this);
  status_ = new TrackingStatusLabel(recorder_, this);
  status_->setFont(textFont(TextStyle::caption));
  recorderError_ = new ThemedLabel({}, TextStyle::caption, Theme::secondary, std::nullopt, this);
  titles->addWidget(title_);
  titles->addWidget(status_);
  titles->addWidget(recorderError_);
  header->addLayout(titles);
  header->addStretch(1);
  snooze_ = new QToolButton(this);
  snooze_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  snooze_->setPopupMode(QToolButton::InstantPopup);
  auto* snoozeMenu = new QMenu(snooze_);
  connect(snoozeMenu, &QMenu::aboutToShow, this, [this, snoozeMenu] {
    snoozeMenu->clear();
    addSnoozeMenuItems(*snoozeMenu, recorder_);
  });
  // Bounded after the filling, so that the items are fitted before the menu takes its size.
  boundMenuWidth(snoozeMenu);
  snooze_->setMenu(snoozeMenu);
  header->addWidget(snooze_);
  column->addLayout(header);
  column->addWidget(divider(this));

  scroll_ = new QScrollArea(this);
  scroll_->setFrameShape(QFrame::NoFrame);
  scroll_->setFocusPolicy(Qt::NoFocus);
  scroll_->setWidgetResizable(true);
  scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroll_->viewport()->setAutoFillBackground(false);
  content_ = new QWidget();
  content_->setAutoFillBackground(false);
  sections_ = new QVBoxLayout(content_);
  sections_->setContentsMargins(14, 14, 14, 14);
  sections_->setSpacing(14);
  scroll_->setWidget(content_);
  column->addWidget(scroll_);
  column->addWidget(divider(this));

  auto* footer = new QHBoxLayout();
  footer->setContentsMargins(14, 10, 14, 10);
  footer->setSpacing(4);
  auto* open = footerButton("macwindow", "Open Quillfen", this);
  review_ = new QToolButton(this);
  review_->setAutoRaise(true);
  review_->setToolTip("Open Quillfen to assign agent work that has no project yet");
  QPalette orange = review_->palette();
  orange.setColor(QPalette::ButtonText, PlatformColors::orange.current());
  review_->setPalette(orange);
  auto* settings = footerButton("gearshape", {}, this);
  settings->setToolTip("Settings");
  auto* quit = footerButton("power", {}, this);
  quit->setToolTip("Quit Quillfen");
  for (QToolButton* button : {open, review_}) {
    connect(button, &QToolButton::clicked, this, [this] {
      hide();
      actions_.openMain();
    });
  }
  connect(settings, &QToolButton::clicked, this, [this] {
    hide();
    SettingsTab::shared().set("General");
    actions_.openSettings();
  });
  connect(quit, &QToolButton::clicked, this, [this] {
    hide();
    actions_.quit();
  });
  footer->addWidget(open);
  footer->addWidget(review_);
  footer->addStretch(1);
  footer->addWidget(settings);
  footer->addWidget(quit);
  column->addLayout(footer);

  for (auto changed : {&FocusRecorder::enabledChanged, &FocusRecorder::statusChanged, &FocusRecorder::errorChanged,
                       &FocusRecorder::readyChanged, &FocusRecorder::snoozedUntilChanged}) {
    connect(&recorder_, changed, this, &MenuBarQuickView::refreshHeader);
  }
  connect(&recorder_, &FocusRecorder::revisionChanged, this, &MenuBarQuickView::requestLoad);
  connect(&model_, &LedgerModel::revisionChanged, this, &MenuBarQuickView::requestLoad);
  connect(&model_, &LedgerModel::snapshotChanged, this, &MenuBarQuickView::rebuild);
  // The glance, the today list and an open block's time grow between loads.
  tick_.setInterval(30'000);
  connect(&tick_, &QTimer::timeout, this, [this] {
    if (QApplication::activePopupWidget() == this) rebuild();
  });
  refreshHeader();
  rebuild();
}

int MenuBarQuickView::scrollHeight() const { return scroll_->height(); }

void MenuBarQuickView::showNear(const QRect& iconArea) {
  const QPoint anchor = iconArea.isValid() ? iconArea.bottomLeft() : QCursor::pos();
  adjustSize();
  QRect frame(anchor, size());
  if (const QScreen* screen = QGuiApplication::screenAt(anchor)) {
    const QRect available = screen->availableGeometry();
    if (frame.bottom() > available.bottom()) frame.moveBottom(iconArea.isValid() ? iconArea.top() : anchor.y());
    frame.moveLeft(std::clamp(frame.left(), available.left(), std::max(available.left(), available.right() - width())));
    frame.moveTop(std::max(frame.top(), available.top()));
  }
  move(frame.topLeft());
  show();
  raise();
  activateWindow();
}

void MenuBarQuickView::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (visible_) return;
  visible_ = true;
  // Whichever is shown first, this or the main window, starts the model and the recording.
  model_.start();
  recorder_.prepare();
  ++reloads_;
  focusAssign_ = true;
  tick_.start();
  refreshHeader();
  rebuild();
  requestLoad();
}

void MenuBarQuickView::hideEvent(QHideEvent* event) {
  QWidget::hideEvent(event);
  visible_ = false;
  tick_.stop();
}

void MenuBarQuickView::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(Theme::separator.current(), 1));
  painter.setBrush(Theme::card.current());
  painter.drawPath(roundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12));
}

std::string MenuBarQuickView::key() const {
  return std::string(visible_ ? "true" : "false") + "-" + std::to_string(recorder_.revision()) + "-" +
         std::to_string(model_.revision()) + "-" + std::to_string(reloads_);
}

void MenuBarQuickView::requestLoad() {
  if (!visible_ || loading_ || loadKey_ == key()) return;
  startLoad();
}

void MenuBarQuickView::startLoad() {
  loading_ = true;
  loadKey_ = key();
  runner_({"focus", "timeline"}, this, [this, key = *loadKey_](const Ledger::Outcome& outcome) {
    // A load overtaken by a newer key (hidden, or a revision moved) stores nothing.
    if (key != this->key()) return loadEnded();
    try {
      day_ = Decoding::decode<DayActivity>(outcome.bytes(), Decoding::Keys::verbatim);
    } catch (...) {
      error_ = Ledger::failureDescription(std::current_exception());
      return loadEnded();
    }
    error_.reset();
    rebuild();
    runner_({"blocks", "--active", "--hours", "5"}, this,
            [this, key](const Ledger::Outcome& usage) { usageLoaded(key, usage); });
  });
}

void MenuBarQuickView::usageLoaded(const std::string& key, const Ledger::Outcome& outcome) {
  // The usage windows are a bonus: their failures keep the previous ones, silently.
  if (!outcome.error && key == this->key()) {
    try {
      UsageWindows read = decodeUsageWindows(outcome.output);
      windows_ = std::move(read.blocks);
      planLimits_ = read.planLimits.value_or(std::vector<PlanLimit>{});
    } catch (const DecodingError&) {
    }
  }
  loadEnded();
}

void MenuBarQuickView::loadEnded() {
  loading_ = false;
  rebuild();
  if (visible_ && loadKey_ != key()) return startLoad();
  if (auto after = std::exchange(afterLoad_, nullptr)) after();
}

void MenuBarQuickView::refreshHeader() {
  title_->setText(recorder_.enabled() ? "Tracking" : "Snoozed");
  const auto& failure = recorder_.error();
  recorderError_->setText(QString::fromStdString(failure.value_or("")));
  recorderError_->setVisible(failure.has_value());
  status_->setVisible(!failure);
  snooze_->setText(recorder_.enabled() ? "Snooze" : "Resume");
  snooze_->setIcon(
      QIcon(Symbols::pixmap(recorder_.enabled() ? "moon.zzz" : "play.fill", Theme::text.current(), 14, 2)));
  snooze_->setToolTip(recorder_.enabled() ? "Stop tracking for a while; it resumes by itself" : "Resume tracking now");
  snooze_->setEnabled(recorder_.ready());
  const QColor color = !recorder_.enabled() ? Theme::secondary.current()
                      : recorder_.status().kind == RecorderStatus::Kind::recording ? PlatformColors::green.current()
                                                                                    : PlatformColors::orange.current();
  auto* dot = new ColorDot(color, 9, this);
  delete layout()->replaceWidget(dot_, dot);
  delete dot_;
  dot_ = dot;
  setAccessibleName(MenuBarIcon::label(recorder_.trackingState(), std::chrono::system_clock::now()));
}

void MenuBarQuickView::refreshFooter() {
  const auto& snapshot = model_.snapshot();
  const std::size_t unassigned = snapshot ? snapshot->unassigned().size() : 0;
  review_->setText(QString("%1 to review").arg(unassigned));
  review_->setVisible(unassigned > 0);
}

}  // namespace pendrel
