// The main window's layout, its view state, the page-change handler and what it does with the model's state.
#include "app/ui/main/dashboard.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QSettings>
#include <QShowEvent>
#include <QSplitter>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <utility>

#include "app/model/core/snapshot.h"
#include "app/navigation/settings_keys.h"
#include "app/navigation/settings_tab.h"
#include "app/platform/boot_clock_timer.h"
#include "app/ui/kit/search_pill.h"
#include "app/ui/kit/surfaces.h"
#include "app/ui/kit/tracking.h"
#include "app/ui/main/dashboard_toolbar.h"
#include "app/ui/main/page_card.h"
#include "app/ui/main/page_router.h"
#include "app/ui/main/sheet_presenter.h"
#include "app/ui/main/sidebar.h"
#include "app/ui/main/today_panel.h"
#include "core/engine/base/values.h"

namespace pendrel {

namespace {

QString key(std::string_view name) { return QString::fromUtf8(name.data(), qsizetype(name.size())); }

constexpr int sidebarMinimum = 190;
constexpr int sidebarMaximum = 280;
constexpr int rightColumnWidth = 300;
constexpr int toolbarHeight = 52;
// A notice stays this long after its last change.
constexpr std::chrono::seconds noticeLifetime{4};

// The split view's handle, drawn in the chrome so that the sidebar meets the detail without a line.
class ChromeHandle : public QSplitterHandle {
 public:
  using QSplitterHandle::QSplitterHandle;

 protected:
  void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), Theme::chrome.current()); }
};

class ChromeSplitter : public QSplitter {
 public:
  using QSplitter::QSplitter;

 protected:
  QSplitterHandle* createHandle() override { return new ChromeHandle(orientation(), this); }
};

}  // namespace

const QString Dashboard::noClientFilter = QStringLiteral("\u0001no-client");

Dashboard::Dashboard(FocusRecorder& recorder, LedgerModel& model, DashboardViews views, QWidget* parent)
    : QWidget(parent), recorder_(recorder), model_(model), views_(std::move(views)) {
  // The window itself takes the first focus, so the search field starts unfocused.
  setFocusPolicy(Qt::StrongFocus);
  if (views_.reportModel) report_ = views_.reportModel();
  sheets_ = new SheetPresenter(this);
  welcome_ = new SheetPresenter(this);

  const int inset = int(Theme::cardInset);
  auto* window = new QHBoxLayout(this);
  window->setContentsMargins(0, 0, 0, 0);
  window->setSpacing(0);
  splitter_ = new ChromeSplitter(Qt::Horizontal, this);
  splitter_->setChildrenCollapsible(false);
  splitter_->setHandleWidth(1);
  window->addWidget(splitter_);

  sidebar_ = new Sidebar(*this, splitter_);
  sidebar_->setMinimumWidth(sidebarMinimum);
  sidebar_->setMaximumWidth(sidebarMaximum);
  splitter_->addWidget(sidebar_);

  auto* detail = new FilledSurface(Theme::chrome, splitter_);
  detail->setObjectName("detail");
  auto* column = new QVBoxLayout(detail);
  column->setContentsMargins(inset, 0, inset, inset);
  column->setSpacing(0);
  splitter_->addWidget(detail);
  // The sidebar opens at its ideal width; the detail takes what the window gains.
  splitter_->setStretchFactor(0, 0);
  splitter_->setStretchFactor(1, 1);

  toolbar_ = new DashboardToolbar(*this, detail);
  toolbar_->setFixedHeight(toolbarHeight);
  column->addWidget(toolbar_);

  auto* row = new QHBoxLayout();
  row->setSpacing(inset);
  column->addLayout(row, 1);

  card_ = new PageCard([this] { model_.start(); }, detail);
  row->addWidget(card_, 1);
  if (views_.toast) card_->setToast(views_.toast(*this));

  auto* right = new CardSurface(detail);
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
  row->addWidget(right);

  SearchPill* search = toolbar_->searchPill();
  connect(search, &SearchPill::textChanged, this, [this](const QString& text) { setFilter(text); });
  connect(search, &SearchPill::focusedChanged, this, [this](bool focused) { searchFocused_ = focused; });
  connect(&inspector_, &Inspector::contentChanged, this, &Dashboard::arrangeRightColumn);
  connect(sheets_, &SheetPresenter::closed, this, [this] {
    sheet_.reset();
    emit sheetChanged();
  });
  connect(welcome_, &SheetPresenter::closed, this, [this] {
    showWelcome_ = false;
    markWelcomeSeen();
  });

  connect(&model_, &LedgerModel::snapshotChanged, this, [this] {
    route();
    arrangeRightColumn();
    if (const auto& snapshot = model_.snapshot()) todayPanel_->setTimezone(snapshot->timezone);
    // The welcome check runs when a snapshot appears or goes.
    if (bool(model_.snapshot()) != hadSnapshot_) {
      hadSnapshot_ = bool(model_.snapshot());
      checkWelcome();
    }
  });
  // A page's controls follow the busy state live; only the card without a snapshot and a page waiting for its
  // period show it in what they hold, so only they are built again.
  for (auto changed : {&LedgerModel::busyChanged, &LedgerModel::loadingPeriodChanged}) {
    connect(&model_, changed, this, [this] {
      if (!model_.snapshot() || waitsForPeriod(*this)) route();
    });
  }
  connect(&model_, &LedgerModel::periodChanged, this, [this] {
    route();
    model_.selectPeriod(false, this);
  });
  connect(&model_, &LedgerModel::noticeChanged, this, &Dashboard::expireNotice);
  // However the alert is dismissed, the error goes.
  alert_ = new ErrorAlert(this, true, [this] { model_.setError(std::nullopt); });
  connect(&model_, &LedgerModel::errorChanged, this, &Dashboard::showError);

  hadSnapshot_ = bool(model_.snapshot());
  if (const auto& snapshot = model_.snapshot()) todayPanel_->setTimezone(snapshot->timezone);
  route();
  arrangeRightColumn();
  expireNotice();
  showError();

  AppRoute::shared().observeRequest(this, [this](const std::optional<AppRoute::Request>& request) {
    if (!request) return;
    QTimer::singleShot(0, &AppRoute::shared(), [] { AppRoute::shared().setRequest(std::nullopt); });
    take(*request);
  });
}

Dashboard::~Dashboard() {
  // Their closing, as the window's children go, changes no state of a window going away.
  sheets_->disconnect(this);
  welcome_->disconnect(this);
}

void Dashboard::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (shownOnce_) return;
  shownOnce_ = true;
  model_.selectPeriod(false, this);
  checkWelcome();
  // No text field holds the keyboard focus when the window opens.
  QTimer::singleShot(0, this, [this] {
    searchFocused_ = false;
    setFocus(Qt::OtherFocusReason);
  });
}

void Dashboard::take(const AppRoute::Request& request) {
  using Kind = AppRoute::Request::Kind;
  switch (request.kind) {
    case Kind::page: showPage(request.page); break;
    case Kind::newProject: setSheet(Sheet{Sheet::ProjectEditor{}}); break;
    case Kind::newClient: setSheet(Sheet{Sheet::Client{}}); break;
    case Kind::diarySetup:
      showPage(Page::diary());
      AppRoute::shared().setDiarySetup(true);
      break;
    case Kind::exportCSV: {
      // Dropped while nothing is shown or the model is busy; else the snapshot shown now is written.
      const auto snapshot = model_.snapshot();
      if (!snapshot || model_.busy() || !views_.exportCSV) break;
      QTimer::singleShot(0, this, [this, snapshot] { exportCSV(*snapshot); });
      break;
    }
    case Kind::welcome: setShowWelcome(true); break;
  }
}

void Dashboard::exportCSV(const Snapshot& snapshot) {
  if (views_.exportCSV) views_.exportCSV(*this, snapshot);
}

void Dashboard::showPage(std::optional<Page> page) {
  if (page == page_) {
    history_.movingInHistory = false;
    return;
  }
  std::optional<Page> old = std::exchange(page_, std::move(page));
  setFilter(QString());
  projectTab_ = ProjectTab::activity;
  usageByModelOpen_ = false;
  inspector_.close();
  history_.record(old, page_);
  if (old == Page::timeline()) model_.selectPeriod(false, this);
  route();
  arrangeRightColumn();
  emit pageChanged();
}

void Dashboard::goBack() {
  if (auto target = history_.back(page_)) showPage(std::move(target));
}

void Dashboard::goForward() {
  if (auto target = history_.forward(page_)) showPage(std::move(target));
}

QString Dashboard::pageTitle() const {
  return page_ ? QString::fromStdString(page_->title()) : QStringLiteral("Overview");
}

QString Dashboard::settingsTab() const { return SettingsTab::shared().value(); }

void Dashboard::openSettings(std::string_view page) {
  SettingsTab::shared().set(QString::fromUtf8(page.data(), qsizetype(page.size())));
  if (views_.openSettings) views_.openSettings();
}

QByteArray Dashboard::collapsedSidebarGroups() const {
  return QSettings().value(key(SettingsKeys::collapsedSidebarGroups)).toByteArray();
}

bool Dashboard::hasSeenWelcome() const { return QSettings().value(key(SettingsKeys::hasSeenWelcome), false).toBool(); }

void Dashboard::markWelcomeSeen() { QSettings().setValue(key(SettingsKeys::hasSeenWelcome), true); }

bool Dashboard::showsTodayPanel() const { return QSettings().value(key(SettingsKeys::showInspector), true).toBool(); }

void Dashboard::setShowsTodayPanel(bool shows) {
  QSettings().setValue(key(SettingsKeys::showInspector), shows);
  arrangeRightColumn();
  emit todayPanelChanged();
}

SearchPill* Dashboard::searchPill() const { return toolbar_->searchPill(); }

TrackingPill* Dashboard::trackingPill() const { return toolbar_->trackingPill(); }

void Dashboard::setProjectFilter(QString filter) {
  projectFilter_ = std::move(filter);
  route();
}

void Dashboard::setProjectTab(ProjectTab tab) {
  if (tab == projectTab_) return;
  projectTab_ = tab;
  route();
}

void Dashboard::setFilter(const QString& filter) {
  if (filter == filter_) return;
  filter_ = filter;
  if (searchPill()->text() != filter) searchPill()->setText(filter);
  todayPanel_->setFilter(filter);
  emit filterChanged(filter_);
}

bool Dashboard::sidebarShown() const { return !sidebar_->isHidden(); }

void Dashboard::setSidebarShown(bool shown) { sidebar_->setVisible(shown); }

void Dashboard::setSheet(std::optional<Sheet> sheet) {
  if (sheet && sheet_ && sheet->id() == sheet_->id() && sheets_->shown()) {
    sheet_ = std::move(sheet);
    emit sheetChanged();
    return;
  }
  QWidget* made = sheet ? editor(*sheet) : nullptr;
  if (!made) {
    sheet_.reset();
    sheets_->dismiss();
  } else {
    sheet_ = std::move(sheet);
    sheets_->present(QString::fromUtf8(sheet_->id().data(), qsizetype(sheet_->id().size())), made);
  }
  emit sheetChanged();
}

void Dashboard::setShowWelcome(bool show) {
  if (show == showWelcome_) return;
  if (!show) {
    showWelcome_ = false;
    welcome_->dismiss();
    markWelcomeSeen();
    return;
  }
  const auto created = [this](const std::string& name) { showPage(Page::project(name)); };
  QWidget* screen = views_.welcome ? views_.welcome(*this, created) : nullptr;
  // Without a welcome screen nothing was shown, so nothing counts as seen.
  if (!screen) return;
  showWelcome_ = true;
  welcome_->present("welcome", screen);
}

void Dashboard::checkWelcome() {
  const auto& snapshot = model_.snapshot();
  if (!snapshot || hasSeenWelcome()) return;
  // A ledger that already has projects never opens the welcome screen by itself.
  if (!snapshot->projects.empty()) {
    markWelcomeSeen();
  } else {
    setShowWelcome(true);
  }
}

void Dashboard::expireNotice() {
  // A new notice, or none, cancels the wait in progress.
  delete noticeTimer_;
  noticeTimer_ = nullptr;
  if (!model_.notice()) return;
  noticeTimer_ = new BootClockTimer(noticeLifetime, this);
  connect(noticeTimer_, &BootClockTimer::timeout, this, [this] {
    noticeTimer_->deleteLater();
    noticeTimer_ = nullptr;
    model_.setNotice(std::nullopt);
  });
}

void Dashboard::showError() {
  const auto& error = model_.error();
  alert_->show(error ? std::optional<QString>(QString::fromStdString(*error)) : std::nullopt);
}

Dashboard::CardState Dashboard::cardState() const {
  switch (card_->state()) {
    case PageCard::State::loading: return CardState::loading;
    case PageCard::State::failure: return CardState::failure;
    case PageCard::State::pages: return CardState::pages;
  }
  return CardState::pages;
}

QWidget* Dashboard::content() const { return card_->state() == PageCard::State::pages ? card_->content() : nullptr; }

void Dashboard::route() {
  sidebar_->refresh();
  const auto& snapshot = model_.snapshot();
  if (!snapshot) {
    if (model_.busy()) {
      card_->showLoading();
    } else {
      card_->showFailure();
    }
    return;
  }
  // A page shown again over a new snapshot keeps its place; another page starts at its top.
  auto* old = qobject_cast<QScrollArea*>(card_->state() == PageCard::State::pages ? card_->content() : nullptr);
  const int scrolled = old && routedPage_ == page_ ? old->verticalScrollBar()->value() : 0;
  routedPage_ = page_;
  QWidget* content = pageContent(*this, *snapshot);
  card_->showContent(content);
  if (auto* area = qobject_cast<QScrollArea*>(content); area && scrolled > 0) keepScrolled(area, scrolled);
}

void Dashboard::keepScrolled(QScrollArea* area, int position) {
  QScrollBar* bar = area->verticalScrollBar();
  bar->setValue(position);
  if (bar->value() == position) return;
  // The new page is shown and laid out later: the position is taken once its height allows it, unless
  // the user scrolls first.
  auto taken = std::make_shared<QMetaObject::Connection>();
  auto moved = std::make_shared<QMetaObject::Connection>();
  *taken = connect(bar, &QScrollBar::rangeChanged, bar, [bar, position, taken, moved](int, int maximum) {
    if (maximum < position) return;
    bar->setValue(position);
    QObject::disconnect(*taken);
    QObject::disconnect(*moved);
  });
  *moved = connect(bar, &QScrollBar::actionTriggered, bar, [taken, moved] {
    QObject::disconnect(*taken);
    QObject::disconnect(*moved);
  });
}

bool Dashboard::showsInspectorPanel() const {
  return rightColumn_->isVisibleTo(this) && rightContent_->currentWidget() == inspectorPanel_;
}

void Dashboard::arrangeRightColumn() {
  const bool overview = !page_ || page_ == Page::overview();
  const bool today = showsTodayPanel() && overview && model_.snapshot();
  const bool detail = page_ == Page::timeline() && inspector_.content() != nullptr;
  if (detail) rightContent_->setCurrentWidget(inspectorPanel_);
  if (today) rightContent_->setCurrentWidget(todayPanel_);
  rightColumn_->setVisible(today || detail);
}

}  // namespace pendrel
