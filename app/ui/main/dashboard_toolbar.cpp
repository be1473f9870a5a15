// The toolbar's buttons, their keys and help, and what each does.
#include "app/ui/main/dashboard_toolbar.h"

#include <QHBoxLayout>

#include "app/model/core/snapshot.h"
#include "app/ui/kit/busy_indicator.h"
#include "app/ui/kit/buttons.h"
#include "app/ui/kit/search_pill.h"
#include "app/ui/kit/shown_text.h"
#include "app/ui/kit/tracking.h"
#include "app/ui/main/dashboard.h"

namespace pendrel {

namespace {

const QString refreshHelp = QStringLiteral("Import local agent history and refresh connected accounts (Ctrl+R)");

QHBoxLayout* group(QWidget* owner) {
  auto* row = new QHBoxLayout(owner);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(6);
  row->setAlignment(Qt::AlignVCenter);
  return row;
}

CircleButton* button(const char* symbol, const QString& title, QKeySequence key, QWidget* parent) {
  auto* made = new CircleButton(symbol, title, true, parent);
  made->setShortcut(key);
  return made;
}

}  // namespace

DashboardToolbar::DashboardToolbar(Dashboard& dashboard, QWidget* parent) : QWidget(parent), dashboard_(dashboard) {
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 4, 0);
  row->setSpacing(12);

  auto* history = new QWidget(this);
  auto* historyRow = group(history);
  sidebarToggle_ = button("sidebar.left", "Toggle sidebar", QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_S), history);
  back_ = button("chevron.left", "Back", QKeySequence(Qt::CTRL | Qt::Key_BracketLeft), history);
  forward_ = button("chevron.right", "Forward", QKeySequence(Qt::CTRL | Qt::Key_BracketRight), history);
  historyRow->addWidget(sidebarToggle_);
  // 4 more after the toggle: 10 from it to Back.
  historyRow->addSpacing(4);
  historyRow->addWidget(back_);
  historyRow->addWidget(forward_);

  search_ = new SearchPill(this);
  tracking_ = new TrackingPill(dashboard.recorder(), {}, this);

  auto* trailing = new QWidget(this);
  auto* trailingRow = group(trailing);
  refresh_ = button("arrow.clockwise", "Refresh", QKeySequence(Qt::CTRL | Qt::Key_R), trailing);
  refreshBusy_ = new BusyIndicator(trailing);
  refreshBusy_->setFixedSize(26, 26);
  export_ = new CircleButton("square.and.arrow.up", "Export CSV", true, trailing);
  export_->setToolTip("Export the selected period as CSV");
  today_ = new CircleButton("sidebar.right", "Show Today panel", true, trailing);
  today_->setToolTip("Show or hide Today beside the Overview");
  trailingRow->addWidget(tracking_);
  trailingRow->addWidget(refresh_);
  trailingRow->addWidget(refreshBusy_);
  trailingRow->addWidget(export_);
  trailingRow->addWidget(today_);

  row->addWidget(history);
  row->addStretch(1);
  row->addWidget(search_, 4);
  row->addStretch(1);
  row->addWidget(trailing);

  connect(sidebarToggle_, &CircleButton::clicked, this,
          [this] { dashboard_.setSidebarShown(!dashboard_.sidebarShown()); });
  connect(back_, &CircleButton::clicked, this, [this] { dashboard_.goBack(); });
  connect(forward_, &CircleButton::clicked, this, [this] { dashboard_.goForward(); });
  connect(refresh_, &CircleButton::clicked, this, [this] { dashboard_.model().refresh(); });
  connect(export_, &CircleButton::clicked, this, [this] {
    if (const auto snapshot = dashboard_.model().snapshot()) dashboard_.exportCSV(*snapshot);
  });
  connect(today_, &CircleButton::clicked, this,
          [this] { dashboard_.setShowsTodayPanel(!dashboard_.showsTodayPanel()); });

  LedgerModel& model = dashboard.model();
  for (auto changed : {&LedgerModel::busyChanged, &LedgerModel::snapshotChanged}) {
    connect(&model, changed, this, &DashboardToolbar::follow);
  }
  connect(&dashboard, &Dashboard::pageChanged, this, &DashboardToolbar::follow);
  connect(&dashboard, &Dashboard::todayPanelChanged, this, &DashboardToolbar::follow);
  follow();
}

void DashboardToolbar::follow() {
  LedgerModel& model = dashboard_.model();
  const std::optional<std::string>& busy = model.busy();
  back_->setEnabled(!dashboard_.backStack().empty());
  forward_->setEnabled(!dashboard_.forwardStack().empty());

  refresh_->setEnabled(!busy);
  refresh_->setVisible(!busy);
  refreshBusy_->setVisible(busy.has_value());
  const QString help = busy ? QString::fromStdString(*busy) : refreshHelp;
  refresh_->setToolTip(plainToolTip(help));
  refreshBusy_->setToolTip(plainToolTip(help));
  refreshBusy_->setAccessibleName(help);

  export_->setEnabled(!busy && model.snapshot());

  const std::optional<Page>& page = dashboard_.page();
  today_->setVisible(!page || *page == Page::overview());
  today_->setAccessibleName(dashboard_.showsTodayPanel() ? "Hide Today panel" : "Show Today panel");
}

}  // namespace pendrel
