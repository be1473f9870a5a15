// The tray icon's look, tooltip, panel and context menu.
#include "app/program/menu_bar_extra.h"

#include <QMenu>
#include <chrono>

#include "app/platform/appearance_service.h"
#include "app/ui/kit/bounded_menu.h"
#include "app/ui/menubar/core/menu_bar_glyph.h"
#include "app/ui/menubar/menu_bar_icon.h"

namespace pendrel {

MenuBarExtra::MenuBarExtra(FocusRecorder& recorder, LedgerModel& model, std::function<void()> openMain,
                           std::function<void()> openSettings, std::function<void()> quit, QObject* parent,
                           MenuBarQuickView::Runner runner)
    : QObject(parent),
      recorder_(recorder),
      popup_(recorder, model, {openMain, openSettings, quit}, std::move(runner)),
      menu_(new BoundedMenu()) {
  menu_->addAction("Open Quillfen", this, openMain);
  menu_->addAction("Quit", this, quit);
  icon_.setContextMenu(menu_);
  connect(&icon_, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
    if (reason == QSystemTrayIcon::Trigger) popup_.showNear(icon_.geometry());
  });
  for (auto changed : {&FocusRecorder::enabledChanged, &FocusRecorder::snoozedUntilChanged,
                       &FocusRecorder::statusChanged, &FocusRecorder::revisionChanged, &FocusRecorder::errorChanged,
                       &FocusRecorder::readyChanged}) {
    connect(&recorder_, changed, this, &MenuBarExtra::refresh);
  }
  tick_.setInterval(30'000);
  connect(&tick_, &QTimer::timeout, this, &MenuBarExtra::refresh);
  tick_.start();
  // The glyph is painted in the appearance's text colour; setting the icon again has the tray ask for new pixels.
  connect(&AppearanceService::shared(), &AppearanceService::changed, this, [this] {
    icon_.setIcon(QIcon());
    refresh();
  });
  refresh();
  icon_.show();
}

MenuBarExtra::~MenuBarExtra() { delete menu_; }

void MenuBarExtra::refresh() {
  const QIcon& look = MenuBarIcon::image(MenuBarIcon::style(recorder_.enabled(), recorder_.status()));
  if (icon_.icon().cacheKey() != look.cacheKey()) icon_.setIcon(look);
  icon_.setToolTip(MenuBarIcon::label(recorder_.trackingState(), std::chrono::system_clock::now()));
}

}  // namespace pendrel
