// Which view the page card shows for the page, and the layouts of the scrolling and the Reports pages.
#include "app/ui/main/page_router.h"

#include <QHBoxLayout>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

#include "app/model/core/snapshot.h"
#include "app/ui/kit/busy_indicator.h"
#include "app/ui/kit/buttons.h"
#include "app/ui/kit/client_icon.h"
#include "app/ui/kit/page_header.h"
#include "app/ui/main/back_link.h"
#include "app/ui/main/dashboard.h"
#include "app/ui/kit/empty_state.h"

namespace pendrel {

namespace {

constexpr int columnMaximum = 1120;

QVBoxLayout* column(QWidget* widget, int spacing, QMargins margins) {
  auto* layout = new QVBoxLayout(widget);
  layout->setSpacing(spacing);
  layout->setContentsMargins(margins);
  layout->setAlignment(Qt::AlignTop);
  return layout;
}

// The header's trailing actions: the page's own (only on a current page), then the period menu.
QWidget* headerActions(Dashboard& dashboard, const Snapshot& snapshot, bool withPageActions) {
  const DashboardViews& views = dashboard.views();
  QWidget* pageActions = withPageActions && views.pageActions ? views.pageActions(dashboard, snapshot) : nullptr;
  QWidget* periodMenu = views.periodMenu ? views.periodMenu(dashboard) : nullptr;
  if (!pageActions && !periodMenu) return nullptr;
  auto* actions = new QWidget;
  auto* row = new QHBoxLayout(actions);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(8);
  for (QWidget* action : {pageActions, periodMenu}) {
    if (action) row->addWidget(action);
  }
  return actions;
}

QString headerSubtitle(Dashboard& dashboard) {
  return dashboard.views().headerSubtitle ? dashboard.views().headerSubtitle(dashboard) : QString();
}

QWidget* pageHeader(Dashboard& dashboard, const Snapshot& snapshot, bool current) {
  const std::optional<Page>& page = dashboard.page();
  QWidget* icon = nullptr;
  std::function<void()> projectSettings;
  if (page && page->kind == Page::Kind::client) icon = new ClientIcon(QString::fromStdString(page->name), 30);
  if (page && page->kind == Page::Kind::project) {
    projectSettings = [&dashboard] { dashboard.setProjectTab(ProjectTab::settings); };
  }
  auto* header = new PageHeader(dashboard.pageTitle(), current ? headerSubtitle(dashboard) : QString(), icon,
                                std::move(projectSettings), headerActions(dashboard, snapshot, current));
  header->setObjectName("page-header");
  return header;
}

// The body of a page whose snapshot covers the selected period; null when no view fills it.
QWidget* pageBody(Dashboard& dashboard, const Snapshot& snapshot) {
  const DashboardViews& views = dashboard.views();
  const Page page = dashboard.page().value_or(Page::overview());
  const auto made = [&](const DashboardViews::Page& view) { return view ? view(dashboard, snapshot) : nullptr; };
  switch (page.kind) {
    case Page::Kind::overview: return made(views.overview);
    case Page::Kind::timeline: return made(views.timeline);
    case Page::Kind::review: return made(views.review);
    case Page::Kind::clients: return made(views.clients);
    case Page::Kind::projects: return made(views.projects);
    case Page::Kind::client: return views.client ? views.client(dashboard, page.name, snapshot) : nullptr;
    case Page::Kind::project: {
      const auto found = std::find_if(snapshot.projects.begin(), snapshot.projects.end(),
                                      [&](const Project& project) { return Page::project(project.name) == page; });
      if (found == snapshot.projects.end()) {
        return emptyState("Project not found", "folder", "It may have been renamed. Choose it again in the sidebar.");
      }
      return views.project ? views.project(dashboard, *found, snapshot) : nullptr;
    }
    case Page::Kind::diary:
    case Page::Kind::reports: return nullptr;
  }
  return nullptr;
}

// What a waiting page shows in place of its body.
QWidget* waitingBody(Dashboard& dashboard) {
  LedgerModel& model = dashboard.model();
  if (!model.loadingPeriod() && !model.busy()) {
    auto* reload = new PillButton("Reload time range");
    reload->setObjectName("reload-time-range");
    QObject::connect(reload, &PillButton::clicked, &dashboard, [&dashboard] {
      dashboard.model().selectPeriod(false, &dashboard);
    });
    return reload;
  }
  auto* loading = new QWidget;
  loading->setObjectName("loading-time-range");
  auto* layout = new QVBoxLayout(loading);
  layout->setContentsMargins(0, 16, 0, 16);
  layout->addWidget(busyRow(QString::fromUtf8("Loading time range\u2026"), loading), 0, Qt::AlignLeft);
  return loading;
}

QWidget* scrollingContent(Dashboard& dashboard, const Snapshot& snapshot) {
  const std::optional<Page>& page = dashboard.page();
  const bool timeline = page == Page::timeline();
  const bool current = dashboard.model().showingSelectedPeriod();
  const bool waits = waitsForPeriod(dashboard);

  auto* scroll = new QScrollArea;
  scroll->setObjectName("pendrel-content");
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroll->setWidgetResizable(true);
  scroll->viewport()->setAutoFillBackground(false);

  // The column takes the card's width up to its maximum; wider cards centre it.
  auto* centring = new QWidget;
  auto* row = new QHBoxLayout(centring);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(0);
  auto* content = new QWidget(centring);
  content->setMaximumWidth(columnMaximum);
  content->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
  row->addStretch(0);
  row->addWidget(content, 1);
  row->addStretch(0);
  auto* stack = column(content, 22, {28, 24, 28, 24});

  QWidget* body = waits ? waitingBody(dashboard) : pageBody(dashboard, snapshot);
  // The Timeline brings its own header; an empty slot still shows the page's.
  if (!timeline || !body) {
    auto* top = new QVBoxLayout;
    // The back link pulls the header 14 closer than the column's spacing.
    top->setSpacing(22 - 14);
    if (page && page->kind == Page::Kind::client) {
      auto* back = new BackLink("All clients", "chevron.left", content);
      QObject::connect(back, &BackLink::clicked, &dashboard, [&dashboard] { dashboard.showPage(Page::clients()); });
      top->addWidget(back, 0, Qt::AlignLeft);
    }
    top->addWidget(pageHeader(dashboard, snapshot, current));
    stack->addLayout(top);
  }
  if (body) stack->addWidget(body);
  scroll->setWidget(centring);
  // The scroll area fills what it holds with the palette's colour; the card must show through.
  centring->setAutoFillBackground(false);
  return scroll;
}

QWidget* reportsContent(Dashboard& dashboard, const Snapshot& snapshot) {
  const DashboardViews& views = dashboard.views();
  auto* content = new QWidget;
  content->setObjectName("pendrel-content");
  auto* stack = column(content, 20, {28, 24, 28, 20});
  stack->addWidget(new PageHeader("Reports", headerSubtitle(dashboard), nullptr, {},
                                  headerActions(dashboard, snapshot, true)));
  if (QObject* report = dashboard.report(); report && views.reportPage) {
    if (QWidget* page = views.reportPage(dashboard, *report, snapshot)) stack->addWidget(page, 1);
  }
  return content;
}

}  // namespace

bool waitsForPeriod(Dashboard& dashboard) {
  return dashboard.page() != Page::timeline() && !dashboard.model().showingSelectedPeriod();
}

QWidget* pageContent(Dashboard& dashboard, const Snapshot& snapshot) {
  const std::optional<Page>& page = dashboard.page();
  if (page == Page::reports()) return reportsContent(dashboard, snapshot);
  if (page == Page::diary() && dashboard.views().diary) {
    if (QWidget* diary = dashboard.views().diary(dashboard, snapshot)) return diary;
  }
  return scrollingContent(dashboard, snapshot);
}

}  // namespace pendrel
