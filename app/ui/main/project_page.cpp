// The project page: the tab control, the Activity tab and the Settings tab.
#include "app/ui/main/project_page.h"

#include <QFontMetrics>
#include <QVBoxLayout>

#include <algorithm>

#include "app/model/core/snapshot.h"
#include "app/navigation/billing_texts.h"
#include "app/ui/kit/heading_label.h"
#include "app/ui/kit/sheet_controls.h"
#include "app/ui/kit/text_styles.h"
#include "app/ui/main/activity_list.h"
#include "app/ui/main/billing_section.h"
#include "app/ui/main/dashboard.h"
#include "app/ui/kit/empty_state.h"
#include "app/ui/main/page_parts.h"
#include "app/ui/main/project_sources.h"
#include "app/ui/main/usage_figures.h"

namespace pendrel {

namespace {

QWidget* tabControl(Dashboard& dashboard) {
  QList<SheetChoice> tabs;
  for (ProjectTab tab : allProjectTabs) tabs.push_back({static_cast<int>(tab), qText(std::string(rawValue(tab)))});
  auto* control = new SheetSegments(tabs, static_cast<int>(dashboard.projectTab()));
  control->setObjectName("project-tabs");
  control->setAccessibleName("Section");
  // Its natural size: segments as wide as their titles in the selected weight, never the page's width.
  const QFontMetrics metrics(systemFont(13, QFont::DemiBold));
  int width = 4 * (tabs.size() + 1);
  for (const SheetChoice& tab : tabs) width += metrics.horizontalAdvance(tab.title) + 28;
  control->setFixedWidth(width);
  QObject::connect(control, &SheetChoiceRow::selectionChanged, &dashboard, [&dashboard](const QVariant& value) {
    dashboard.setProjectTab(static_cast<ProjectTab>(value.toInt()));
  });
  return control;
}

QWidget* activityTab(Dashboard& dashboard, const Project& project, const Snapshot& snapshot) {
  auto* tab = new QWidget;
  tab->setObjectName("project-activity");
  QVBoxLayout* column = stacked(tab, 22);
  if (const auto found = snapshot.projectTotals.find(project.name); found != snapshot.projectTotals.end()) {
    column->addWidget(usageSummary(found->second, snapshot.currency, displayLocale()));
  }
  const DashboardViews& views = dashboard.views();
  if (views.providerUsage) {
    if (QWidget* usage = views.providerUsage(dashboard, snapshot, std::set<std::string>{project.name})) {
      column->addWidget(usage);
    }
  }
  if (project.githubRepo && views.gitHubActivity) {
    if (QWidget* activity = views.gitHubActivity(dashboard, *project.githubRepo, snapshot.start, snapshot.endExclusive,
                                                 snapshot.timezone, project.githubRefreshedAt)) {
      column->addWidget(activity);
    }
  }
  column->addWidget(new HeadingLabel("Agent activity", 15, tab));
  std::vector<Activity> own;
  std::copy_if(snapshot.activity.begin(), snapshot.activity.end(), std::back_inserter(own),
               [&](const Activity& activity) { return activity.project == project.name; });
  if (own.empty()) {
    column->addWidget(emptyState("No agent activity in this period", "folder", "Assign work from Review to see it here."));
  } else {
    column->addWidget(activityList(dashboard, std::move(own), snapshot.currency, false, "project-activity",
                                   qText(project.name + "/" + snapshot.start + "/" + snapshot.endExclusive)));
  }
  return tab;
}

}  // namespace

QWidget* projectSettings(Dashboard& dashboard, const Project& project, const Snapshot& snapshot) {
  auto* tab = new QWidget;
  tab->setObjectName("project-settings");
  QVBoxLayout* column = stacked(tab, 22);

  auto* setup = new QVBoxLayout;
  setup->setSpacing(9);
  setup->setContentsMargins(0, 0, 0, 4);
  setup->addWidget(gitHubRow(dashboard, project));
  if (project.githubRepo && project.githubRefreshedAt) {
    QLabel* loaded = textLabel(qText("GitHub loaded " + localDateTime(*project.githubRefreshedAt)),
                               TextStyle::caption, Theme::secondary, std::nullopt, tab);
    loaded->setObjectName("github-loaded");
    setup->addWidget(loaded);
  }
  setup->addWidget(projectSources(dashboard, project));
  if (const auto& rules = dashboard.views().projectRules) {
    const auto edit = [&dashboard, name = project.name](std::optional<FocusRule> rule) {
      dashboard.setSheet(Sheet{Sheet::Rule{std::move(rule), name}});
    };
    if (QWidget* list = rules(dashboard, project, edit)) setup->addWidget(list);
  }
  column->addLayout(setup);

  if (project.kind == "billable" && snapshot.billing) {
    column->addWidget(billingSection(dashboard, *snapshot.billing, "Billing",
                                     BillingTexts::projectShare(*snapshot.billing, project),
                                     Sheet{Sheet::Billing{BillingEditor::Scope::project, project.name}}, false));
  }
  return tab;
}

QWidget* projectPage(Dashboard& dashboard, const Project& project, const Snapshot& snapshot) {
  auto* page = new QWidget;
  page->setObjectName("project-page");
  QVBoxLayout* column = stacked(page, 22);
  column->addWidget(tabControl(dashboard), 0, Qt::AlignLeft);
  column->addWidget(dashboard.projectTab() == ProjectTab::settings ? projectSettings(dashboard, project, snapshot)
                                                                   : activityTab(dashboard, project, snapshot));
  return page;
}

}  // namespace pendrel
