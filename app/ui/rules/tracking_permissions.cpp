// The tracking permissions panel: its rows, the checks behind them and when they are read again.
#include "app/ui/rules/tracking_permissions.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "app/model/core/ledger.h"
#include "app/model/model_tasks.h"
#include "app/ui/kit/sheet_button.h"
#include "app/ui/kit/sheet_message.h"
#include "app/ui/kit/symbols.h"
#include "app/ui/kit/text_styles.h"
#include "app/ui/kit/theme.h"
#include "app/ui/kit/themed_label.h"

namespace pendrel {

namespace {

constexpr int symbolWidth = 18;
constexpr int checkSide = 14;
constexpr std::chrono::seconds pollInterval{2};

QString qText(std::string_view text) { return QString::fromUtf8(text.data(), qsizetype(text.size())); }

}  // namespace

TrackingPermissions::TrackingPermissions(PlatformPermissions& permissions, QWidget* parent)
    : QWidget(parent), permissions_(permissions) {
  setObjectName("tracking-permissions");
  state_.titlesUnavailable = permissions_.windowTitlesUnavailable();
  if (permissions_.chromeAutomation()) state_.chromeAccess = ChromeTabs::Access::unavailable;
  state_.loginEnabled = permissions_.loginStatus() == LoginItem::Status::enabled;

  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(10);
  for (const PermissionRows::Row& row : PermissionRows::rows(state_)) addRow(row);
  message_ = new SheetMessage(this);
  column->addWidget(message_);

  poll_.setInterval(pollInterval);
  connect(&poll_, &QTimer::timeout, this, &TrackingPermissions::readTitles);
  refresh();
}

void TrackingPermissions::addRow(const PermissionRows::Row& row) {
  auto* widget = new QWidget(this);
  widget->setObjectName(qText(row.name));
  auto* line = new QHBoxLayout(widget);
  line->setContentsMargins(0, 0, 0, 0);
  line->setSpacing(10);
  RowView view{};
  view.symbol = new QLabel(widget);
  view.symbol->setFixedWidth(symbolWidth);
  view.symbol->setAlignment(Qt::AlignCenter);
  line->addWidget(view.symbol);

  auto* texts = new QVBoxLayout;
  texts->setSpacing(2);
  auto* heading = new QHBoxLayout;
  heading->setSpacing(5);
  view.title = new ThemedLabel(QString(), TextStyle::body, Theme::text, std::nullopt, widget);
  view.title->setObjectName("title");
  heading->addWidget(view.title);
  view.check = new QLabel(widget);
  view.check->setObjectName("check");
  view.check->setFixedSize(checkSide, checkSide);
  heading->addWidget(view.check);
  heading->addStretch(1);
  texts->addLayout(heading);
  view.detail = new ThemedLabel(QString(), TextStyle::caption, Theme::secondary, std::nullopt, widget);
  view.detail->setObjectName("detail");
  view.detail->setWordWrap(true);
  texts->addWidget(view.detail);
  line->addLayout(texts, 1);

  view.button = new SheetButton(QString(), SheetButton::Kind::secondary, widget);
  view.button->setObjectName("action");
  const PermissionRows::Action action = row.action;
  connect(view.button, &SheetButton::clicked, this, [this, action] {
    if (action == PermissionRows::Action::allowChrome) updateChromeAccess(true);
    if (action == PermissionRows::Action::toggleLogin) updateLoginItem();
  });
  line->addWidget(view.button);
  static_cast<QVBoxLayout*>(layout())->addWidget(widget);
  rows_.emplace(row.name, view);
}

void TrackingPermissions::refresh() {
  const qreal ratio = devicePixelRatioF();
  for (const PermissionRows::Row& row : PermissionRows::rows(state_)) {
    const RowView& view = rows_.at(row.name);
    view.symbol->setPixmap(Symbols::pixmap(row.symbol, Theme::secondary.current(), checkSide, ratio));
    view.title->setText(qText(row.title));
    view.check->setPixmap(Symbols::pixmap("checkmark.circle.fill", PlatformColors::green.current(), checkSide, ratio));
    view.check->setVisible(row.ok);
    view.detail->setText(qText(row.detail));
    view.button->setText(qText(row.actionTitle));
    view.button->setEnabled(row.actionEnabled);
    view.button->setVisible(row.action != PermissionRows::Action::none);
  }
  message_->setMessage(error_);
}

void TrackingPermissions::readTitles() {
  state_.titlesUnavailable = permissions_.windowTitlesUnavailable();
  if (!state_.titlesUnavailable) poll_.stop();
  refresh();
}

void TrackingPermissions::reread() {
  state_.loginEnabled = permissions_.loginStatus() == LoginItem::Status::enabled;
  readTitles();
  updateChromeAccess(false);
}

void TrackingPermissions::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (!activation_) {
    activation_ = connect(qGuiApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
      if (state == Qt::ApplicationActive) reread();
    });
  }
  updateChromeAccess(false);
  if (state_.titlesUnavailable) poll_.start();
  refresh();
}

void TrackingPermissions::hideEvent(QHideEvent* event) {
  QWidget::hideEvent(event);
  disconnect(activation_);
  activation_ = {};
  // A poll cut short still reads once.
  if (poll_.isActive()) {
    poll_.stop();
    readTitles();
  }
}

void TrackingPermissions::updateChromeAccess(bool prompt) {
  if (!state_.chromeAccess || state_.checkingChrome) return;
  const auto running = permissions_.runningProcesses(ChromeTabs::bundleID).value_or(std::vector<pid_t>());
  if (running.empty()) {
    state_.chromeAccess = ChromeTabs::Access::notRunning;
    if (prompt) error_ = qText(PermissionRows::chromeNotRunning);
    refresh();
    return;
  }
  state_.checkingChrome = true;
  if (prompt) error_.reset();
  refresh();
  // The check runs to its end; once the panel is gone its answer has nowhere to go.
  ModelTasks::whenFinished<ChromeTabs::Access>(
      permissions_.chromeAccess(running.front(), prompt), QCoreApplication::instance(),
      [this, panel = QPointer<TrackingPermissions>(this), prompt](std::optional<ChromeTabs::Access> access,
                                                                  std::exception_ptr) {
        if (!panel) return;
        state_.chromeAccess = access.value_or(ChromeTabs::Access::unavailable);
        if (prompt && state_.chromeAccess != ChromeTabs::Access::allowed) error_ = qText(PermissionRows::chromeRefused);
        state_.checkingChrome = false;
        refresh();
      });
}

void TrackingPermissions::updateLoginItem() {
  error_.reset();
  refresh();
  ModelTasks::whenFinished(permissions_.setLoginItem(!state_.loginEnabled), QCoreApplication::instance(),
                           [this, panel = QPointer<TrackingPermissions>(this)](std::exception_ptr failure) {
    if (!panel) return;
    if (failure) error_ = qText(PermissionRows::loginFailure(Ledger::failureDescription(failure)));
    state_.loginEnabled = permissions_.loginStatus() == LoginItem::Status::enabled;
    refresh();
  });
}

}  // namespace pendrel
