// The tray icon's picture, tooltip, popup and context menu.
#include "app/program/menu_bar_extra.h"

#include <QCursor>
#include <QGuiApplication>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include "app/ui/kit/buttons.h"
#include "app/ui/kit/surfaces.h"
#include "app/ui/kit/themed_label.h"
#include "app/ui/kit/tracking.h"

namespace pendrel {

MenuBarPopup::MenuBarPopup(FocusRecorder& recorder, LedgerModel& model, std::function<void()> openMain,
                           std::function<void()> openSettings)
    : QWidget(nullptr, Qt::Popup | Qt::FramelessWindowHint), recorder_(recorder), model_(model) {
  setObjectName("menuBarPopup");
  setAttribute(Qt::WA_TranslucentBackground);
  setFixedWidth(300);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(16, 14, 16, 14);
  column->setSpacing(10);
  column->addWidget(new ThemedLabel("Quillfen", TextStyle::headline, Theme::text, std::nullopt, this));
  auto* status = new TrackingStatusLabel(recorder_, this);
  status->setFont(textFont(TextStyle::callout));
  column->addWidget(status);
  auto* buttons = new QHBoxLayout();
  auto* open = new PillButton("Open Quillfen", true, this);
  auto* settings = new PillButton(QString::fromUtf8("Settings\u2026"), false, this);
  connect(open, &PillButton::clicked, this, [this, openMain] {
    hide();
    openMain();
  });
  connect(settings, &PillButton::clicked, this, [this, openSettings] {
    hide();
    openSettings();
  });
  buttons->addWidget(open);
  buttons->addWidget(settings);
  buttons->addStretch(1);
  column->addLayout(buttons);
}

void MenuBarPopup::showNear(const QRect& iconArea) {
  // Whichever appears first, this or the main window, starts the recorder and the model; a failed start is
  // tried again at each showing.
  recorder_.prepare();
  model_.start();
  adjustSize();
  const QPoint anchor = iconArea.isValid() ? iconArea.bottomLeft() : QCursor::pos();
  QRect frame(anchor, size());
  if (const QScreen* screen = QGuiApplication::screenAt(anchor)) {
    const QRect available = screen->availableGeometry();
    if (frame.bottom() > available.bottom()) frame.moveBottom(iconArea.isValid() ? iconArea.top() : anchor.y());
    frame.moveLeft(std::clamp(frame.left(), available.left(), std::max(available.left(), available.right() - width())));
  }
  move(frame.topLeft());
  show();
  raise();
  activateWindow();
}

void MenuBarPopup::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  painter.setBrush(Theme::card.current());
  painter.drawPath(roundedRect(QRectF(rect()), 12));
}

MenuBarExtra::MenuBarExtra(FocusRecorder& recorder, LedgerModel& model, std::function<void()> openMain,
                           std::function<void()> openSettings, std::function<void()> quit, QObject* parent)
    : QObject(parent), recorder_(recorder), popup_(recorder, model, openMain, openSettings), menu_(new QMenu()) {
  menu_->addAction("Open Quillfen", this, openMain);
  menu_->addAction("Quit", this, quit);
  icon_.setContextMenu(menu_);
  connect(&icon_, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
    if (reason == QSystemTrayIcon::Trigger) popup_.showNear(icon_.geometry());
  });
  for (auto changed : {&FocusRecorder::enabledChanged, &FocusRecorder::snoozedUntilChanged,
                       &FocusRecorder::statusChanged}) {
    connect(&recorder_, changed, this, &MenuBarExtra::refresh);
  }
  refresh();
  icon_.show();
}

MenuBarExtra::~MenuBarExtra() { delete menu_; }

void MenuBarExtra::refresh() {
  // Trays on Linux show no text beside the icon: the status goes into the tooltip.
  icon_.setToolTip(QString::fromStdString(
      "Quillfen \u2014 " + TrackingStatusText::label(recorder_.trackingState(), std::chrono::system_clock::now())));
  // The icon is the status dot on the chrome colour.
  QIcon picture;
  for (int side : {16, 22, 24, 32, 48}) {
    QPixmap pixmap(side, side);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Theme::chrome.current());
    painter.drawEllipse(QRectF(0, 0, side, side));
    painter.setBrush(trackingDotColor(recorder_));
    painter.drawEllipse(QRectF(side * 0.3, side * 0.3, side * 0.4, side * 0.4));
    painter.end();
    picture.addPixmap(pixmap);
  }
  icon_.setIcon(picture);
}

}  // namespace pendrel
