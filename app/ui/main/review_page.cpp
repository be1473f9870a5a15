// The Review page: a search field over the unassigned activities and their list, or the page's empty states.
#include "app/ui/main/review_page.h"

#include <QLineEdit>
#include <QVBoxLayout>

#include "app/model/core/snapshot.h"
#include "app/ui/main/activity_list.h"
#include "app/ui/main/dashboard.h"
#include "app/ui/kit/empty_state.h"

namespace pendrel {

QWidget* reviewPage(Dashboard& dashboard, const Snapshot& snapshot) {
  std::vector<Activity> unassigned = snapshot.unassigned();
  if (unassigned.empty()) {
    return emptyState("Nothing to review", "tray",
                      "Agent runs without a project appear here. Review unassigned app time on the Timeline.");
  }
  auto* page = new QWidget;
  page->setObjectName("review-page");
  auto* column = new QVBoxLayout(page);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(12);

  auto* search = new QLineEdit(page);
  search->setObjectName("review-search");
  search->setPlaceholderText("Search chats, folders, branches or agents");
  search->setFixedWidth(350);
  search->setClearButtonEnabled(true);
  search->setText(dashboard.filter());
  column->addWidget(search, 0, Qt::AlignLeft);

  const QString period = QString::fromStdString(snapshot.start + "/" + snapshot.endExclusive);
  ActivityList* list = activityList(dashboard, std::move(unassigned), snapshot.currency, false, "review-list", period);
  list->setParent(page);
  column->addWidget(list);
  QWidget* nothing = emptyState("No matching activity", "magnifyingglass", "Try another search.", page);
  column->addWidget(nothing);
  column->addStretch(1);

  const auto apply = [list, nothing, search](const QString& filter) {
    if (search->text() != filter) search->setText(filter);
    list->setFilter(filter);
    const bool any = list->model()->rowCount() > 0;
    list->setVisible(any);
    nothing->setVisible(!any);
  };
  apply(dashboard.filter());
  QObject::connect(search, &QLineEdit::textEdited, &dashboard, [&dashboard](const QString& text) { dashboard.setFilter(text); });
  QObject::connect(&dashboard, &Dashboard::filterChanged, page, apply);
  return page;
}

}  // namespace pendrel
