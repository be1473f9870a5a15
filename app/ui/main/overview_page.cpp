// The Overview page and its Agents and OpenRouter blocks.
#include "app/ui/main/overview_page.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/model/core/display_format.h"
#include "app/model/core/snapshot.h"
#include "app/navigation/overview_texts.h"
#include "app/navigation/usage_texts.h"
#include "app/navigation/project_totals.h"
#include "app/ui/kit/buttons.h"
#include "app/ui/kit/heading_label.h"
#include "app/ui/kit/overview_week_strip.h"
#include "app/ui/kit/stat_tile.h"
#include "app/ui/kit/summary_sentence.h"
#include "app/ui/kit/symbols.h"
#include "app/ui/main/activity_list.h"
#include "app/ui/main/billing_section.h"
#include "app/ui/main/dashboard.h"
#include "app/ui/kit/empty_state.h"
#include "app/ui/main/page_parts.h"
#include "app/ui/main/usage_figures.h"

namespace pendrel {

namespace {

Theme::Tint tint(OverviewTexts::Tint tint) {
  switch (tint) {
    case OverviewTexts::Tint::amber: return Theme::Tint::amber;
    case OverviewTexts::Tint::green: return Theme::Tint::green;
    case OverviewTexts::Tint::neutral: break;
  }
  return Theme::Tint::neutral;
}

QWidget* sentence(const Snapshot& snapshot, const std::string& locale) {
  const std::vector<OverviewTexts::SentencePart> parts = OverviewTexts::summarySentence(snapshot, locale);
  if (parts.empty()) return nullptr;
  std::vector<SummarySentence::Part> shown;
  for (const auto& part : parts) {
    shown.push_back(part.chip ? SummarySentence::Part::tinted(qText(part.text), tint(*part.chip))
                              : SummarySentence::Part::words(qText(part.text)));
  }
  auto* view = new SummarySentence(shown);
  view->setObjectName("summary-sentence");
  return view;
}

QWidget* tiles(const Snapshot& snapshot, const std::string& locale) {
  auto* row = new QWidget;
  row->setObjectName("figure-tiles");
  auto* layout = new QHBoxLayout(row);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(12);
  const auto detail = OverviewTexts::humanTimeDetail(snapshot);
  auto* human = new StatTile("Logged human time", qText(hoursTextOf(OverviewTexts::loggedHumanHours(snapshot))),
                             detail ? std::optional<QString>(qText(*detail)) : std::nullopt, row);
  human->setToolTip("Assigned app time, manually logged time, and imported Toggl Track time");
  layout->addWidget(human, 1);
  layout->addWidget(new StatTile("Expenses", qText(costText(snapshot.totals.providerExpenses, snapshot.currency, locale)),
                                 QString("Actual provider charges"), row),
                    1);
  layout->addWidget(
      new StatTile("API equivalent", qText(UsageTexts::apiEquivalentValue(snapshot.totals.apiEquivalentUsd, locale)),
                   qText(UsageTexts::apiEquivalentDetail(snapshot.totals.tokensWithoutApiPrice, locale)), row),
      1);
  return row;
}

// A titled group that opens and closes its content; its state lives in the window.
QWidget* usageByModel(Dashboard& dashboard, const OpenRouterAccount& account, const std::string& locale) {
  auto* group = new QWidget;
  group->setObjectName("usage-by-model");
  QVBoxLayout* column = stacked(group, 0);
  auto* toggle = new QToolButton(group);
  toggle->setObjectName("usage-by-model-toggle");
  toggle->setText("Usage by model");
  toggle->setCheckable(true);
  toggle->setChecked(dashboard.usageByModelOpen());
  toggle->setAutoRaise(true);
  toggle->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  toggle->setArrowType(dashboard.usageByModelOpen() ? Qt::DownArrow : Qt::RightArrow);
  column->addWidget(toggle, 0, Qt::AlignLeft);

  auto* lines = new QWidget(group);
  lines->setObjectName("usage-by-model-lines");
  QVBoxLayout* stack = stacked(lines, 8);
  stack->setContentsMargins(0, 8, 0, 0);
  for (const OpenRouterAccount::ModelUsage& model : account.models) {
    auto* line = new QHBoxLayout;
    line->addWidget(textLabel(qText(model.model), TextStyle::callout, Theme::text, std::nullopt, lines));
    line->addStretch(1);
    line->addWidget(textLabel(qText(OverviewTexts::openRouterModelDetail(model, locale)), TextStyle::callout,
                              Theme::secondary, std::nullopt, lines));
    ThemedLabel* spend = textLabel(qText(costText(model.spendUsd, "USD", locale)), TextStyle::callout, Theme::text,
                                   std::nullopt, lines);
    showAsFigure(*spend);
    spend->setMinimumWidth(84);
    spend->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    line->addWidget(spend);
    stack->addLayout(line);
  }
  lines->setVisible(dashboard.usageByModelOpen());
  column->addWidget(lines);
  QObject::connect(toggle, &QToolButton::toggled, lines, [&dashboard, toggle, lines](bool open) {
    dashboard.setUsageByModelOpen(open);
    toggle->setArrowType(open ? Qt::DownArrow : Qt::RightArrow);
    lines->setVisible(open);
  });
  return group;
}

QWidget* recentActivityHeading(Dashboard& dashboard, const Snapshot& snapshot, const std::string& locale) {
  auto* heading = new QWidget;
  heading->setObjectName("recent-activity-heading");
  auto* row = new QHBoxLayout(heading);
  row->setContentsMargins(0, 0, 0, 0);
  row->addWidget(new SectionTitle("Recent activity", std::nullopt, heading), 1);
  if (const std::size_t unassigned = snapshot.unassigned().size(); unassigned > 0) {
    auto* review = new PillButton(qText(OverviewTexts::reviewTitle(unassigned, locale)), false, heading);
    review->setObjectName("review-unassigned");
    QObject::connect(review, &PillButton::clicked, &dashboard, [&dashboard] { dashboard.showPage(Page::review()); });
    row->addWidget(review);
  }
  return heading;
}

}  // namespace

QWidget* agentsSection(const Summary& totals, const Snapshot& snapshot) {
  const std::string locale = displayLocale();
  auto* section = new QWidget;
  section->setObjectName("agents-section");
  QVBoxLayout* column = stacked(section, 4);
  auto* title = new SectionTitle("Agents", QString::fromUtf8("Tokens \u00B7 API value \u00B7 run time"), section);
  title->setContentsMargins(0, 0, 0, 6);
  column->addWidget(title);
  addUsageRows(column, totals, locale);
  if (const auto estimate = UsageTexts::manualRateEstimate(totals, snapshot.currency, locale)) {
    QLabel* line = textLabel(qText(*estimate), TextStyle::caption, Theme::secondary, std::nullopt, section);
    line->setObjectName("manual-rate-estimate");
    line->setContentsMargins(0, 4, 0, 0);
    column->addWidget(line);
  }
  return section;
}

QWidget* openRouterActivity(Dashboard& dashboard, const OpenRouterAccount& account) {
  const std::string locale = displayLocale();
  auto* block = new QWidget;
  block->setObjectName("openrouter-activity");
  QVBoxLayout* column = stacked(block, 9);
  column->addWidget(new HeadingLabel("OpenRouter activity", 15, block));
  if (const auto range = OverviewTexts::openRouterRange(account)) {
    column->addWidget(figureBand({figureCell("Reported spend", qText(costText(account.totals.spendUsd, "USD", locale))),
                                  figureCell("Requests", qText(countText(account.totals.requests, locale))),
                                  figureCell("Tokens", qText(tokensText(account.totals.tokens, locale)))},
                                 10));
    QLabel* days = textLabel(qText(*range), TextStyle::caption, Theme::secondary, std::nullopt, block);
    days->setObjectName("openrouter-range");
    column->addWidget(days);
    if (!account.models.empty()) column->addWidget(usageByModel(dashboard, account, locale));
  } else {
    QLabel* none = textLabel("OpenRouter has no synced days in this period.", TextStyle::body, Theme::secondary,
                             std::nullopt, block);
    none->setObjectName("openrouter-no-days");
    column->addWidget(none);
  }
  QLabel* synced = textLabel(qText("Last synced " + localDateTime(account.fetchedAt * 1000)),
                             TextStyle::caption, Theme::secondary, std::nullopt, block);
  synced->setObjectName("openrouter-synced");
  column->addWidget(synced);
  return block;
}

QWidget* overviewPage(Dashboard& dashboard, const Snapshot& snapshot) {
  const std::string locale = displayLocale();
  auto* page = new QWidget;
  page->setObjectName("overview-page");
  QVBoxLayout* column = stacked(page, 22);

  const Period::Kind period = dashboard.model().period().kind;
  if (period == Period::Kind::week || period == Period::Kind::lastWeek) {
    auto* strip = new OverviewWeekStrip([&dashboard](std::int64_t day) {
      dashboard.setTimelineJump(day);
      dashboard.showPage(Page::timeline());
    });
    strip->setObjectName("overview-week-strip");
    strip->setWeek(snapshot.start, snapshot.timezone, snapshot.dailyHumanMillis);
    column->addWidget(strip);
  }
  if (QWidget* summary = sentence(snapshot, locale)) column->addWidget(summary);
  column->addWidget(tiles(snapshot, locale));
  if (const auto& usage = dashboard.views().providerUsage) {
    if (QWidget* section = usage(dashboard, snapshot, std::nullopt)) column->addWidget(section);
  }
  if (snapshot.openrouterAccount) column->addWidget(openRouterActivity(dashboard, *snapshot.openrouterAccount));
  column->addWidget(agentsSection(snapshot.totals, snapshot));
  if (snapshot.billing && !snapshot.billing->clients.empty()) {
    column->addWidget(billingSection(dashboard, *snapshot.billing, "Billing", snapshot.billing->clients, std::nullopt, true));
  }
  column->addWidget(recentActivityHeading(dashboard, snapshot, locale));
  if (snapshot.activity.empty()) {
    column->addWidget(emptyState("No agent activity in this period", "clock",
                                 "Refresh local history or choose another time range."));
  } else {
    const auto recent = snapshot.activity.begin() + static_cast<std::ptrdiff_t>(OverviewTexts::recentCount(snapshot));
    column->addWidget(activityList(dashboard, {snapshot.activity.begin(), recent}, snapshot.currency, true,
                                   "overview-activity", qText(snapshot.start + "/" + snapshot.endExclusive)));
  }
  return page;
}

}  // namespace pendrel
