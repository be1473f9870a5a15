// The browser extension card's state block and set-up steps.
#include "app/ui/settings/browser_extension_card.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <chrono>
#include <filesystem>

#include "app/model/core/snapshot.h"
#include "app/model/ledger_model.h"
#include "app/recorder/focus_recorder.h"
#include "app/ui/kit/busy_indicator.h"
#include "app/ui/kit/sheet_button.h"
#include "app/ui/kit/surfaces.h"
#include "app/ui/main/page_parts.h"
#include "app/ui/settings/command_button.h"
#include "app/ui/settings/core/integration_browser.h"
#include "app/ui/settings/integrations_chrome_profiles.h"

namespace pendrel {

namespace {

std::vector<std::string> clientsOf(const LedgerModel& model) {
  return model.snapshot() ? model.snapshot()->clients : std::vector<std::string>();
}

}  // namespace

BrowserExtensionCard::BrowserExtensionCard(LedgerModel& model, FocusRecorder& recorder, IntegrationsDesktop desktop,
                                           QWidget* parent)
    : RebuiltIntegrationCard(BrowserCardValues::card({}, DateTexts(displayLocale(), TimeZone::current())), parent),
      model_(model), recorder_(recorder), desktop_(std::move(desktop)) {
  setObjectName("browser-extension-card");
  addBelow(horizontalRule(Theme::separator, this));
  profiles_ = new ChromeProfileClientSettings(recorder_, clientsOf(model_), this);
  addBelow(profiles_);
  connect(&recorder_, &FocusRecorder::chromeSetupChanged, this, &BrowserExtensionCard::redraw);
  connect(&recorder_, &FocusRecorder::chromeExtensionReplyChanged, this, &BrowserExtensionCard::redraw);
  connect(&model_, &LedgerModel::snapshotChanged, this, [this] { profiles_->setClients(clientsOf(model_)); });
  redraw();
}

void BrowserExtensionCard::checkAgain() {
  helperRunning_ = desktop_.helperRunning();
  redraw();
}

void BrowserExtensionCard::revealChromeExtension() {
  std::error_code error;
  if (std::filesystem::exists(desktop_.extensionFolder, error)) desktop_.reveal(desktop_.extensionFolder);
}

void BrowserExtensionCard::redraw() {
  BrowserCardValues::Bridge bridge{recorder_.chromeSetup(), std::nullopt, helperRunning_};
  if (const auto& reply = recorder_.chromeExtensionReply()) {
    bridge.reply = static_cast<double>(
        std::chrono::duration_cast<std::chrono::milliseconds>(reply->time_since_epoch()).count());
  }
  const DateTexts dates(displayLocale(), TimeZone::current());
  refresh(BrowserCardValues::card(bridge, dates), [&](QVBoxLayout* rows) {
    QWidget* body = rows->parentWidget();
    const auto checkButton = [&](bool primary) {
      auto* button = integrationButton(QStringLiteral("Check again"), primary, body);
      connect(button, &SheetButton::clicked, this, &BrowserExtensionCard::checkAgain);
      return button;
    };
    const auto revealButton = [&](const QString& title, bool primary) {
      auto* button = integrationButton(title, primary, body);
      connect(button, &SheetButton::clicked, this, &BrowserExtensionCard::revealChromeExtension);
      return button;
    };
    switch (BrowserCardValues::block(bridge)) {
      case BrowserCardValues::Block::noBrowser:
        rows->addWidget(integrationNote(QString::fromUtf8(BrowserCardValues::noBrowserText), TextStyle::callout, body));
        return;
      case BrowserCardValues::Block::connected: {
        rows->addWidget(integrationNote(QString::fromUtf8(BrowserCardValues::connectedText), TextStyle::callout, body));
        auto* buttons = new QHBoxLayout;
        buttons->addWidget(revealButton(QStringLiteral("Show extension folder"), false));
        buttons->addStretch(1);
        buttons->addWidget(checkButton(false));
        rows->addLayout(buttons);
        return;
      }
      case BrowserCardValues::Block::steps: {
        const auto& setup = recorder_.chromeSetup();
        QWidget* spinner = nullptr;
        if (!setup) {
          spinner = new BusyIndicator(body);
          spinner->setFixedSize(16, 16);
        }
        rows->addWidget(new IntegrationStep(
            1, QString::fromStdString(BrowserCardValues::installedText(setup, displayLocale())),
            BrowserCardValues::installed(setup), spinner, body));
        QWidget* actions[] = {new CommandButton(QString::fromUtf8(BrowserCardValues::extensionsAddress), body),
                              revealButton(QStringLiteral("Show folder"), true), checkButton(false)};
        for (std::size_t index = 0; index < BrowserCardValues::laterSteps.size(); ++index) {
          rows->addWidget(new IntegrationStep(static_cast<long long>(index + 2),
                                              QString::fromStdString(BrowserCardValues::laterSteps[index]), false,
                                              actions[index], body));
        }
        return;
      }
    }
  });
}

}  // namespace pendrel
