// The main window's layout, its initial state and how it takes route requests.
#include "app/ui/main/dashboard.h"

#include <QHBoxLayout>
#include <QSettings>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "app/model/core/snapshot.h"
#include "app/navigation/settings_keys.h"
#include "app/ui/kit/overview_week_strip.h"
#include "app/ui/kit/search_pill.h"
#include "app/ui/kit/surfaces.h"
#include "app/ui/kit/themed_label.h"
#include "app/ui/kit/tracking.h"
#include "app/ui/main/today_panel.h"
#include "core/engine/base/values.h"

namespace pendrel {

namespace {

QString key(std::string_view name) { return QString::fromUtf8(name.data(), qsizetype(name.size())); }

constexpr int sidebarWidth = 220;
constexpr int rightColumnWidth = 300;
constexpr int toolbarHeight = 52;

}  // namespace

Dashboard::Dashboard(FocusRecorder& recorder, LedgerModel& model, QWidget* parent)
    : QWidget(parent), recorder_(recorder), model_(model) {
  // The window itself takes the first focus, so the search field starts unfocused.
  setFocusPolicy(Qt::StrongFocus);
  const int inset = int(Theme::cardInset);
  auto* window = new QHBoxLayout(this);
  window->setContentsMargins(0, 0, 0, 0);
  window->setSpacing(0);

  auto* sidebar = new FilledSurface(Theme::chrome, this);
  sidebar->setObjectName("sidebar");
  sidebar->setFixedWidth(sidebarWidth);
  window->addWidget(sidebar);

  auto* main = new FilledSurface(Theme::chrome, this);
  auto* column = new QVBoxLayout(main);
  column->setContentsMargins(0, 0, inset, inset);
  column->setSpacing(0);
  window->addWidget(main, 1);

  auto* toolbar = new QHBoxLayout();
  toolbar->setContentsMargins(0, 0, 4, 0);
  toolbar->setSpacing(12);
  search_ = new SearchPill(main);
  tracking_ = new TrackingPill(recorder_, {}, main);
  toolbar->addStretch(1);
  toolbar->addWidget(search_, 4);
  toolbar->addStretch(1);
  toolbar->addWidget(tracking_);
  auto* toolbarArea = new QWidget(main);
  toolbarArea->setFixedHeight(toolbarHeight);
  toolbarArea->setLayout(toolbar);
  column->addWidget(toolbarArea);

  auto* cards = new QHBoxLayout();
  cards->setSpacing(inset);
  column->addLayout(cards, 1);

  auto* page = new CardSurface(main);
  auto* pageColumn = new QVBoxLayout(page);
  pageColumn->setContentsMargins(24, 20, 24, 20);
  title_ = new ThemedLabel(QString(), TextStyle::title, Theme::text, QFont::DemiBold, page);
  pageColumn->addWidget(title_);
  overview_ = new QWidget(page);
  auto* overviewColumn = new QVBoxLayout(overview_);
  overviewColumn->setContentsMargins(0, 4, 0, 0);
  overviewColumn->setSpacing(12);
  dateLabel_ = new ThemedLabel(QString(), TextStyle::subheadline, Theme::secondary, std::nullopt, overview_);
  overviewColumn->addWidget(dateLabel_);
  // A day of the strip opens the timeline at that day.
  weekStrip_ = new OverviewWeekStrip(
      [this](std::int64_t midnight) {
        timelineJump_ = midnight;
        showPage(Page::timeline());
      },
      overview_);
  overviewColumn->addWidget(weekStrip_);
  pageColumn->addWidget(overview_);
  pageColumn->addStretch(1);
  cards->addWidget(page, 1);

  auto* right = new CardSurface(main);
  right->setFixedWidth(rightColumnWidth);
  auto* rightLayout = new QVBoxLayout(right);
  rightLayout->setContentsMargins(0, 0, 0, 0);
  rightContent_ = new QStackedWidget(right);
  inspectorPanel_ = new InspectorPanel(inspector_, rightContent_);
  // "Open" shows the timeline at the current moment.
  todayPanel_ = new TodayPanel(
      recorder_, model_,
      [this] {
        timelineJump_ = Values::nowMillis();
        showPage(Page::timeline());
      },
      rightContent_);
  rightContent_->addWidget(todayPanel_);
  rightContent_->addWidget(inspectorPanel_);
  rightLayout->addWidget(rightContent_);
  rightColumn_ = right;
  cards->addWidget(right);

  connect(search_, &SearchPill::textChanged, this, [this](const QString& text) {
    filter_ = text;
    todayPanel_->setFilter(text);
  });
  connect(search_, &SearchPill::focusedChanged, this, [this](bool focused) { searchFocused_ = focused; });
  connect(&inspector_, &Inspector::contentChanged, this, &Dashboard::arrangeRightColumn);
  arrangeRightColumn();
  connect(&model_, &LedgerModel::snapshotChanged, this, &Dashboard::showSnapshot);
  showSnapshot();
  showPage(page_);

  AppRoute::shared().observeRequest(this, [this](const std::optional<AppRoute::Request>& request) {
    if (!request) return;
    QTimer::singleShot(0, &AppRoute::shared(), [] { AppRoute::shared().setRequest(std::nullopt); });
    take(*request);
  });
}

void Dashboard::take(const AppRoute::Request& request) {
  // The sheets, the CSV export, the diary set-up and the welcome screen come with their own views.
  if (request.kind == AppRoute::Request::Kind::page) showPage(request.page);
}

void Dashboard::showPage(std::optional<Page> page) {
  page_ = std::move(page);
  title_->setText(pageTitle());
  overview_->setVisible(page_ == Page::overview());
  emit pageChanged();
}

QString Dashboard::pageTitle() const { return page_ ? QString::fromStdString(page_->title()) : QString(); }

QString Dashboard::settingsTab() const {
  return QSettings().value(key(SettingsKeys::settingsTab), key(SettingsKeys::defaultSettingsTab)).toString();
}

QByteArray Dashboard::collapsedSidebarGroups() const {
  return QSettings().value(key(SettingsKeys::collapsedSidebarGroups)).toByteArray();
}

bool Dashboard::hasSeenWelcome() const { return QSettings().value(key(SettingsKeys::hasSeenWelcome), false).toBool(); }

bool Dashboard::showsTodayPanel() const { return QSettings().value(key(SettingsKeys::showInspector), true).toBool(); }

bool Dashboard::showsInspectorPanel() const {
  return rightColumn_->isVisibleTo(this) && rightContent_->currentWidget() == inspectorPanel_;
}

void Dashboard::showSnapshot() {
  const auto& snapshot = model_.snapshot();
  if (!snapshot) return;
  dateLabel_->setText(QString::fromStdString(snapshot->dateLabel()));
  weekStrip_->setWeek(snapshot->start, snapshot->timezone, snapshot->dailyHumanMillis);
  todayPanel_->setTimezone(snapshot->timezone);
}

void Dashboard::arrangeRightColumn() {
  const bool detail = inspector_.content() != nullptr;
  rightContent_->setCurrentWidget(detail ? static_cast<QWidget*>(inspectorPanel_) : todayPanel_);
  rightColumn_->setVisible(detail || showsTodayPanel());
}

}  // namespace pendrel
