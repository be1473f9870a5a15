// The settings window's frame and its remembered page.
#include "app/program/settings_window.h"

#include <QTimer>
#include <QVBoxLayout>

#include "app/model/app_route.h"
#include "app/navigation/settings_tab.h"
#include "app/program/diary_views.h"
#include "app/ui/kit/themed_label.h"

namespace pendrel {

SettingsWindow::SettingsWindow(FocusRecorder& recorder, LedgerModel& model, QWidget* parent)
    : QWidget(parent, Qt::Window), recorder_(recorder), model_(model) {
  setObjectName("settings");
  setWindowTitle("Settings");
  resize(640, 480);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(24, 20, 24, 20);
  section_ = new ThemedLabel(QString(), TextStyle::title2, Theme::text, QFont::DemiBold, this);
  column->addWidget(section_);
  column->addStretch(1);
  // An open window follows whoever chooses its page; a closed one reads it when it opens.
  connect(&SettingsTab::shared(), &SettingsTab::changed, this, [this](const QString& page) {
    if (isVisible()) section_->setText(page);
  });
  AppRoute::shared().observeShowAgentSetup(this, [this](bool requested) { takeAgentSetup(requested); });
}

void SettingsWindow::takeAgentSetup(bool requested) {
  // A closed window leaves the request for when it opens.
  if (!requested || !isVisible()) return;
  QTimer::singleShot(0, &AppRoute::shared(), [] { AppRoute::shared().setShowAgentSetup(false); });
  openAgentSetup(this);
}

QString SettingsWindow::section() const { return section_->text(); }

void SettingsWindow::open() {
  section_->setText(SettingsTab::shared().value());
  show();
  raise();
  activateWindow();
  takeAgentSetup(AppRoute::shared().showAgentSetup());
}

}  // namespace pendrel
