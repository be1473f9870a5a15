// The windows of the application and how they are opened.
#include "app/program/pendrel_app.h"

#include <QApplication>
#include <QMenuBar>
#include <QSystemTrayIcon>

#include "app/model/core/snapshot.h"
#include "app/platform/appearance_service.h"
#include "app/program/app_menu_commands.h"
#include "app/program/diary_views.h"
#include "app/program/editor_views.h"
#include "app/program/menu_bar_extra.h"
#include "app/program/report_views.h"
#include "app/program/rule_views.h"
#include "app/program/update_views.h"
#include "app/ui/settings/settings_window.h"
#include "app/ui/settings/welcome_screen.h"
#include "app/platform/file_reveal.h"
#include "app/ui/kit/application_palette.h"
#include "app/ui/kit/project_color.h"
#include "app/ui/main/client_page.h"
#include "app/ui/main/dashboard.h"
#include "app/ui/main/csv_export_panel.h"
#include "app/ui/main/list_pages.h"
#include "app/ui/main/main_window.h"
#include "app/ui/main/notice_toast.h"
#include "app/ui/main/overview_page.h"
#include "app/ui/main/page_actions.h"
#include "app/ui/main/period_menu.h"
#include "app/ui/main/project_page.h"
#include "app/ui/main/review_page.h"
#include "app/ui/main/timeline_slot.h"
#include "app/ui/menubar/github_project_activity.h"
#include "app/ui/menubar/provider_sheets.h"
#include "app/ui/menubar/provider_usage_section.h"

namespace pendrel {

PendrelApp::PendrelApp(PendrelLifecycle& lifecycle, QObject* parent)
    : QObject(parent),
      lifecycle_(lifecycle),
      updates_(makeUpdateChecker([this] { quit(); }, [this] { return static_cast<QWidget*>(main_.get()); })),
      main_(std::make_unique<MainWindow>(lifecycle.recorder(), lifecycle.ledger(), dashboardViews())),
      settings_(std::make_unique<SettingsWindow>(lifecycle.recorder(), lifecycle.ledger(), nullptr, nullptr,
                                                 ProviderSheets{providerCredentialEditor, providerKeyEditor})) {
  // Project colours and client icons follow each snapshot the model shows.
  lifecycle_.ledger().updateProjectColors = [](const Snapshot& snapshot) {
    ProjectColor::choices().update(snapshot.appearance.value_or(std::vector<Appearance>{}));
  };
  const auto openMain = [this] { openWindow("main"); };
  const auto openSettings = [this] { this->openSettings(); };
  const auto quit = [this] { this->quit(); };
  std::function<void()> checkForUpdates;
  if (updates_) checkForUpdates = [this] { updates_->checkNow(); };
  new AppMenuCommands(lifecycle_.recorder(), {openMain, openSettings, quit, checkForUpdates}, *main_->menuBar());

  // What Qt draws itself follows the appearance through the application palette; the theme colours are
  // resolved when painting, so for the rest a switch only needs every widget painted again.
  ApplicationPalette::follow(this);
  connect(&AppearanceService::shared(), &AppearanceService::changed, this, [] {
    for (QWidget* widget : QApplication::allWidgets()) widget->update();
  });

  const bool tray = QSystemTrayIcon::isSystemTrayAvailable();
  QApplication::setQuitOnLastWindowClosed(false);
  if (tray) {
    extra_ = std::make_unique<MenuBarExtra>(lifecycle_.recorder(), lifecycle_.ledger(), openMain, openSettings, quit);
  } else {
    connect(main_.get(), &MainWindow::closed, this, &PendrelApp::quit);
  }
}

PendrelApp::~PendrelApp() = default;

void PendrelApp::openWindow(const QString& id) {
  if (id != main_->objectName()) return;
  if (main_->isMinimized()) main_->showNormal();
  main_->show();
  main_->raise();
  main_->activateWindow();
}

void PendrelApp::openSettings() { settings_->open(); }

DashboardViews PendrelApp::dashboardViews() {
  DashboardViews views;
  views.openSettings = [this] { openSettings(); };
  views.review = reviewPage;
  views.timeline = timelinePage;
  views.overview = overviewPage;
  views.clients = clientsPage;
  views.projects = projectsPage;
  views.client = clientPage;
  views.project = projectPage;
  views.headerSubtitle = headerSubtitle;
  views.pageActions = pageActions;
  views.periodMenu = periodMenu;
  views.toast = noticeToast;
  views.exportCSV = exportCSV;
  addEditorViews(views);
  views.ruleEditor = ruleEditor;
  views.rulesList = rulesList;
  views.projectRules = projectRules;
  views.gitHubActivity = projectGitHubActivity;
  views.diary = diaryPage;
  addReportViews(views);
  views.providerUsage = providerUsageSection;
  views.welcome = [](Dashboard& window, std::function<void(const std::string&)> onProjectCreated) -> QWidget* {
    return new WelcomeScreen(window.model(), window.recorder(), FileReveal::show, std::move(onProjectCreated));
  };
  if (updates_) addUpdateViews(views, *updates_);
  return views;
}

// The lifecycle quits once the recorder has handed the ledger its last blocks.
void PendrelApp::quit() { lifecycle_.requestQuit(); }

}  // namespace pendrel
