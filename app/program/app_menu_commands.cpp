// The menu items, their order, titles and shortcuts, and what each does.
#include "app/program/app_menu_commands.h"

#include <QMenu>
#include <QMenuBar>

#include "app/model/app_route.h"
#include "app/navigation/settings_keys.h"
#include "app/navigation/settings_tab.h"
#include "app/navigation/site_links.h"
#include "app/platform/url_opener.h"
#include "app/ui/kit/tracking.h"
#include "core/billing/provider_usage.h"

namespace pendrel {

namespace {

QString text(std::string_view value) { return QString::fromUtf8(value.data(), qsizetype(value.size())); }

}  // namespace

AppMenuCommands::AppMenuCommands(FocusRecorder& recorder, Actions actions, QMenuBar& menuBar)
    : QObject(&menuBar), recorder_(recorder), actions_(std::move(actions)) {
  fillFile(*menuBar.addMenu("File"));
  fillView(*menuBar.addMenu("View"));
  tracking_ = menuBar.addMenu("Tracking");
  fillTracking();
  fillHelp(*menuBar.addMenu("Help"));
  for (auto changed : {&FocusRecorder::readyChanged, &FocusRecorder::enabledChanged,
                       &FocusRecorder::snoozedUntilChanged}) {
    connect(&recorder_, changed, this, &AppMenuCommands::fillTracking);
  }
}

void AppMenuCommands::fillFile(QMenu& menu) {
  const auto post = [this](AppRoute::Request request) {
    return [this, request] {
      actions_.openMain();
      AppRoute::shared().setRequest(request);
    };
  };
  using Kind = AppRoute::Request::Kind;
  menu.addAction(QString::fromUtf8("New Project\u2026"), QKeySequence(Qt::CTRL | Qt::Key_N), this,
                 post(AppRoute::Request::of(Kind::newProject)));
  menu.addAction(QString::fromUtf8("New Client\u2026"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_N), this,
                 post(AppRoute::Request::of(Kind::newClient)));
  menu.addSeparator();
  menu.addAction(QString::fromUtf8("Export CSV\u2026"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_E), this,
                 post(AppRoute::Request::of(Kind::exportCSV)));
  menu.addSeparator();
  menu.addAction(QString::fromUtf8("Settings\u2026"), QKeySequence(Qt::CTRL | Qt::Key_Comma), this,
                 [this] { actions_.openSettings(); });
  menu.addAction("Quit", QKeySequence(Qt::CTRL | Qt::Key_Q), this, [this] { actions_.quit(); });
}

void AppMenuCommands::fillView(QMenu& menu) {
  const std::pair<const char*, Page> pages[] = {
      {"Overview", Page::overview()}, {"Timeline", Page::timeline()}, {"Diary", Page::diary()},
      {"Review", Page::review()},     {"Reports", Page::reports()},   {"Clients", Page::clients()},
      {"Projects", Page::projects()},
  };
  int key = Qt::Key_1;
  for (const auto& [title, page] : pages) {
    menu.addAction(title, QKeySequence(Qt::CTRL | Qt::Key(key++)), this, [this, page = page] {
      actions_.openMain();
      AppRoute::shared().setRequest(AppRoute::Request::show(page));
    });
  }
  menu.addSeparator();
}

void AppMenuCommands::fillTracking() {
  QMenu& menu = *tracking_;
  menu.clear();
  for (QAction* action : addSnoozeMenuItems(menu, recorder_)) {
    if (!action->isSeparator()) action->setEnabled(recorder_.ready());
  }
  menu.addSeparator();
  menu.addAction(QString::fromUtf8("Set Up a Diary\u2026"), this, [this] {
    actions_.openMain();
    AppRoute::shared().setRequest(AppRoute::Request::of(AppRoute::Request::Kind::diarySetup));
  });
  menu.addAction(QString::fromUtf8("Connect an Agent\u2026"), this, [this] {
    AppRoute::shared().setShowAgentSetup(true);
    openIntegrations();
  });
  QMenu* integrations = menu.addMenu("Integrations");
  for (const char* title : {"Toggl Track\u2026", "GitHub\u2026", "Browser Extension\u2026"}) {
    integrations->addAction(QString::fromUtf8(title), this, &AppMenuCommands::openIntegrations);
  }
  integrations->addSeparator();
  for (AIProvider provider : allProviders) {
    integrations->addAction(text(name(provider)) + QString::fromUtf8("\u2026"), this,
                            &AppMenuCommands::openIntegrations);
  }
}

void AppMenuCommands::fillHelp(QMenu& menu) {
  menu.addAction(QString::fromUtf8("Getting Started\u2026"), this, [this] {
    actions_.openMain();
    AppRoute::shared().setRequest(AppRoute::Request::of(AppRoute::Request::Kind::welcome));
  });
  const auto link = [&menu, this](const char* title, std::string_view url) {
    menu.addAction(QString::fromUtf8(title), this, [url] { UrlOpener::open(url); });
  };
  link("Guide: Tracking Time for AI Coding Agents", SiteLinks::agentGuide);
  menu.addSeparator();
  link("Quillfen Website", SiteLinks::website);
  link("Get the Chrome Extension", SiteLinks::chromeExtension);
  link("Privacy Policy", SiteLinks::privacy);
  link("Browser Extension Privacy", SiteLinks::extensionPrivacy);
  link("Terms", SiteLinks::terms);
  menu.addSeparator();
  link("Source Code on GitHub", SiteLinks::source);
  link("Report a Problem\u2026", SiteLinks::issues);
  link("Contact Support\u2026", SiteLinks::support);
  if (actions_.checkForUpdates) {
    menu.addSeparator();
    menu.addAction(QString::fromUtf8("Check for Updates\u2026"), this, [this] { actions_.checkForUpdates(); });
  }
}

void AppMenuCommands::openIntegrations() {
  SettingsTab::shared().set(text(SettingsKeys::integrationsSettingsTab));
  actions_.openSettings();
}

}  // namespace pendrel
