// The choice of a section's content and the page's frame.
#include "app/ui/settings/pendrel_settings.h"

#include <QVBoxLayout>

#include "app/model/core/snapshot.h"
#include "app/model/ledger_model.h"
#include "app/ui/rules/slack_tracking_settings.h"
#include "app/ui/rules/tracking_permissions.h"
#include "app/ui/settings/pricing_page.h"

namespace pendrel {

namespace {

// A leading column with the section's spacing.
QWidget* column(int spacing, QWidget* parent, std::initializer_list<QWidget*> items) {
  auto* page = new QWidget(parent);
  auto* layout = new QVBoxLayout(page);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(spacing);
  for (QWidget* item : items) layout->addWidget(item);
  return page;
}

}  // namespace

PendrelSettings::PendrelSettings(LedgerModel& model, FocusRecorder& recorder, SettingsSection section,
                                 SettingsRequests requests, SettingsDesktop desktop, QWidget* parent)
    : QWidget(parent), section_(section), requests_(std::move(requests)) {
  setObjectName(QString::fromUtf8(SettingsSections::rawValue(section).data()));
  auto* body = new QVBoxLayout(this);
  body->setContentsMargins(24, 14, 24, 24);
  body->setSpacing(22);
  switch (section) {
    case SettingsSection::general:
      content_ = general(desktop);
      break;
    case SettingsSection::integrations:
      content_ = integrations(model, recorder);
      break;
    case SettingsSection::ai:
      content_ = new PricingPage(model, requests_, this);
      break;
    case SettingsSection::privacy:
      content_ = new PrivacyPage(model, recorder, std::move(desktop.reveal), this);
      break;
  }
  if (content_) body->addWidget(content_);
  body->addStretch(1);
}

QWidget* PendrelSettings::general(SettingsDesktop& desktop) {
  return column(19, this, {new TrackingPermissions(desktop.permissions, this)});
}

QWidget* PendrelSettings::integrations(LedgerModel& model, FocusRecorder& recorder) {
  auto* slack = new SlackTrackingSettings(recorder, {}, {}, [&model] { model.reload(); }, this);
  const auto showSnapshot = [&model, slack] {
    const auto& snapshot = model.snapshot();
    slack->setClients(snapshot ? snapshot->clients : std::vector<std::string>());
    slack->setProjects(snapshot ? snapshot->projects : std::vector<Project>());
  };
  showSnapshot();
  connect(&model, &LedgerModel::snapshotChanged, slack, showSnapshot);
  return column(16, this, {slack});
}

}  // namespace pendrel
