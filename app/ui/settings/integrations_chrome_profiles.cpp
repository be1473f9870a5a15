// The Chrome profile clients: notices, one picker per profile, the import button and the failure line.
#include "app/ui/settings/integrations_chrome_profiles.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "app/model/core/ledger.h"
#include "app/recorder/focus_recorder.h"
#include "app/runner/gui_thread.h"
#include "app/ui/kit/layout_clearing.h"
#include "app/ui/kit/sheet_button.h"
#include "app/ui/kit/sheet_menu.h"
#include "app/ui/kit/symbols.h"
#include "app/ui/kit/themed_label.h"
#include "app/ui/settings/core/integration_browser.h"
#include "app/ui/settings/integrations_parts.h"

namespace pendrel {

namespace {

QString text(const std::string& value) { return QString::fromStdString(value); }

QWidget* failureLine(const std::string& message, QWidget* parent) {
  auto* line = new QWidget(parent);
  line->setObjectName("chrome-profile-error");
  auto* row = new QHBoxLayout(line);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(5);
  auto* symbol = new QLabel(line);
  symbol->setPixmap(Symbols::pixmap("exclamationmark.circle", PlatformColors::red.current(), 13,
                                    line->devicePixelRatioF()));
  row->addWidget(symbol, 0, Qt::AlignTop);
  auto* label = new ThemedLabel(text(message), TextStyle::callout, PlatformColors::red, std::nullopt, line);
  label->setWordWrap(true);
  row->addWidget(label, 1);
  return line;
}

}  // namespace

ChromeProfileClientSettings::ChromeProfileClientSettings(FocusRecorder& recorder, std::vector<std::string> clients,
                                                         QWidget* parent)
    : QWidget(parent),
      recorder_(recorder),
      clients_(std::move(clients)),
      titlesUnavailable_(recorder.windowTitlesUnavailable()) {
  setObjectName("chrome-profile-clients");
  column_ = new QVBoxLayout(this);
  column_->setContentsMargins(0, 0, 0, 0);
  column_->setSpacing(8);
  auto* heading = new ThemedLabel(QStringLiteral("Chrome profile clients"), TextStyle::headline, Theme::text,
                                  std::nullopt, this);
  column_->addWidget(heading);
  column_->addWidget(integrationNote(
      QStringLiteral("Use a profile\u2019s client for future Chrome time that has no matching project."),
      TextStyle::callout, this));

  for (const auto signal : {&FocusRecorder::chromeProfileCatalogChanged, &FocusRecorder::chromeProfileClientsChanged,
                            &FocusRecorder::readyChanged}) {
    connect(&recorder_, signal, this, &ChromeProfileClientSettings::redraw);
  }
  // Nothing can be granted here: while titles can't be read the reason stands in for the request, read again on return.
  connect(qGuiApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
    if (state != Qt::ApplicationActive) return;
    titlesUnavailable_ = recorder_.windowTitlesUnavailable();
    redraw();
  });
  redraw();
}

void ChromeProfileClientSettings::setClients(std::vector<std::string> clients) {
  if (clients == clients_) return;
  clients_ = std::move(clients);
  redraw();
}

void ChromeProfileClientSettings::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (refreshed_) return;
  refreshed_ = true;
  recorder_.refreshChromeProfiles();
}

void ChromeProfileClientSettings::save(std::optional<std::string> client, const std::string& profile) {
  if (!BrowserCardValues::savesChoice(recorder_.chromeProfileClients(), profile, client, saving_)) return;
  track(recorder_.setChromeProfileClient(std::move(client), profile), true);
}

void ChromeProfileClientSettings::track(QFuture<void> work, bool saving) {
  saving_ = saving_ || saving;
  error_.reset();
  redraw();
  GuiThread::whenEnded(std::move(work), this, [this, saving](QFuture<void> ended) {
    try {
      ended.waitForFinished();
    } catch (...) {
      error_ = Ledger::failureDescription(std::current_exception());
    }
    if (saving) saving_ = false;
    redraw();
  });
}

void ChromeProfileClientSettings::redraw() {
  dropLater(list_);
  list_ = new QWidget(this);
  auto* rows = new QVBoxLayout(list_);
  rows->setContentsMargins(0, 0, 0, 0);
  rows->setSpacing(8);
  const auto& profiles = recorder_.chromeProfiles();
  if (const auto notice = BrowserCardValues::profileNotice(profiles.size(), clients_.size())) {
    rows->addWidget(integrationNote(text(*notice), TextStyle::callout, list_));
  }
  const bool choosable = !saving_ && recorder_.ready() && !clients_.empty();
  SheetMenuGroup clientItems;
  for (const std::string& client : clients_) clientItems.append({text(client), text(client)});
  for (const BrowserCardValues::ProfileRow& profile : BrowserCardValues::profileRows(profiles)) {
    auto* row = new QWidget(list_);
    row->setObjectName("chrome-profile");
    row->setProperty("profile", text(profile.id));
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    auto* names = new QVBoxLayout;
    names->setSpacing(2);
    // One line that elides: a long profile name never pushes its picker out of the card.
    auto* name = new ThemedLabel(text(profile.name), TextStyle::body, Theme::text, std::nullopt, row);
    name->setObjectName("chrome-profile-name");
    names->addWidget(name);
    if (profile.showsID) {
      QLabel* id = integrationNote(text(profile.id), TextStyle::caption, row);
      id->setObjectName("chrome-profile-id");
      names->addWidget(id);
    }
    line->addLayout(names, 1);
    const auto mapped = recorder_.chromeProfileClients().find(profile.id);
    const QVariant selection =
        mapped == recorder_.chromeProfileClients().end() ? QVariant() : QVariant(text(mapped->second));
    auto* picker = new SheetMenu({{{QVariant(), QStringLiteral("No client")}}, clientItems}, selection,
                                 QStringLiteral("No client"), {}, row);
    picker->setObjectName("chrome-profile-client");
    picker->setAccessibleName("Client for " + text(profile.name));
    picker->setFixedWidth(180);
    picker->setEnabled(choosable);
    connect(picker, &SheetMenu::selectionChanged, this, [this, id = profile.id](const QVariant& choice) {
      save(choice.isValid() ? std::optional(choice.toString().toStdString()) : std::nullopt, id);
    });
    line->addWidget(picker, 0, Qt::AlignVCenter);
    rows->addWidget(row);
  }
  if (const auto title = BrowserCardValues::importTitle(recorder_.chromeProfileCatalog())) {
    auto* import = new SheetButton(text(*title), SheetButton::Kind::link, list_);
    import->setObjectName("chrome-profile-import");
    connect(import, &SheetButton::clicked, this, [this] { track(recorder_.chooseChromeProfiles(), false); });
    rows->addWidget(import, 0, Qt::AlignLeft);
  }
  if (titlesUnavailable_ && !profiles.empty()) {
    QLabel* reason = integrationNote(text(*titlesUnavailable_), TextStyle::callout, list_);
    reason->setObjectName("chrome-profile-titles");
    rows->addWidget(reason);
  }
  if (error_) rows->addWidget(failureLine(*error_, list_));
  column_->addWidget(list_);
  list_->show();
}

}  // namespace pendrel
