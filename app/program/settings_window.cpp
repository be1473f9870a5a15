// The settings window's frame, its remembered page, the tracking permissions, the Slack settings and the agent sheet.
#include "app/program/settings_window.h"

#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

#include "app/model/app_route.h"
#include "app/navigation/settings_tab.h"
#include "app/program/diary_views.h"
#include "app/ui/kit/themed_label.h"
#include "app/ui/rules/slack_tracking_settings.h"
#include "app/ui/rules/tracking_permissions.h"

namespace pendrel {

SettingsWindow::SettingsWindow(FocusRecorder& recorder, LedgerModel& model, QWidget* parent)
    : QWidget(parent, Qt::Window),
      recorder_(recorder),
      model_(model),
      system_(std::make_unique<DesktopPermissions>(recorder.desktop())) {
  setObjectName("settings");
  setWindowTitle("Settings");
  resize(640, 560);
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  auto* scroll = new QScrollArea(this);
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  outer->addWidget(scroll);
  auto* page = new QWidget(scroll);
  scroll->setWidget(page);

  auto* column = new QVBoxLayout(page);
  column->setContentsMargins(24, 20, 24, 20);
  column->setSpacing(20);
  section_ = new ThemedLabel(QString(), TextStyle::title2, Theme::text, QFont::DemiBold, page);
  column->addWidget(section_);
  permissions_ = new TrackingPermissions(*system_, page);
  column->addWidget(permissions_);
  slack_ = new SlackTrackingSettings(recorder_, {}, {}, [this] { model_.reload(); }, page);
  column->addWidget(slack_);
  column->addStretch(1);
  showSnapshot();
  connect(&model_, &LedgerModel::snapshotChanged, this, &SettingsWindow::showSnapshot);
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

// Members go before the children the base deletes: the panel must not outlive what it asks.
SettingsWindow::~SettingsWindow() { delete permissions_; }

QString SettingsWindow::section() const { return section_->text(); }

void SettingsWindow::showSnapshot() {
  const auto& snapshot = model_.snapshot();
  slack_->setClients(snapshot ? snapshot->clients : std::vector<std::string>());
  slack_->setProjects(snapshot ? snapshot->projects : std::vector<Project>());
}

void SettingsWindow::open() {
  section_->setText(SettingsTab::shared().value());
  show();
  raise();
  activateWindow();
  takeAgentSetup(AppRoute::shared().showAgentSetup());
}

}  // namespace pendrel
