// The choice of a section's content and the page's frame.
#include "app/ui/settings/pendrel_settings.h"

#include <QDir>
#include <QVBoxLayout>

#include "app/model/ledger_model.h"
#include "app/platform/url_opener.h"
#include "app/recorder/core/chrome_bridge.h"
#include "app/ui/settings/general_page.h"
#include "app/ui/settings/integrations_page.h"
#include "app/ui/settings/pricing_page.h"
#include "core/tracking/chrome_client.h"

namespace pendrel {

PendrelSettings::PendrelSettings(LedgerModel& model, FocusRecorder& recorder, SettingsSection section,
                                 SettingsRequests requests, SettingsDesktop desktop, SettingsViewState& state,
                                 QWidget* parent)
    : QWidget(parent), section_(section), requests_(std::move(requests)) {
  setObjectName(QString::fromUtf8(SettingsSections::rawValue(section).data()));
  auto* body = new QVBoxLayout(this);
  body->setContentsMargins(24, 14, 24, 24);
  body->setSpacing(22);
  switch (section) {
    case SettingsSection::general:
      content_ = general(model, recorder, desktop);
      break;
    case SettingsSection::integrations:
      content_ = integrations(model, recorder, desktop);
      break;
    case SettingsSection::ai:
      content_ = new PricingPage(model, requests_, state, this);
      break;
    case SettingsSection::privacy:
      content_ = new PrivacyPage(model, recorder, std::move(desktop.reveal), this);
      break;
  }
  if (content_) body->addWidget(content_);
  body->addStretch(1);
}

QWidget* PendrelSettings::general(LedgerModel& model, FocusRecorder& recorder, SettingsDesktop& desktop) {
  return new GeneralPage(model, recorder, desktop.permissions, desktop.reveal, this);
}

QWidget* PendrelSettings::integrations(LedgerModel& model, FocusRecorder& recorder, SettingsDesktop& desktop) {
  return new IntegrationsPage(model, recorder, requests_,
                              {.open = [](const std::string& address) { UrlOpener::open(address); },
                               .reveal = desktop.reveal,
                               .helperRunning = [] { return PendrelChromeClient::helperRunning(); },
                               .extensionFolder = ChromeBridge::extensionFolder(QDir::homePath().toStdString())},
                              this);
}

}  // namespace pendrel
