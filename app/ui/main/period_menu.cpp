// Choosing the period the pages show, and titling it in their headers.
#include "app/ui/main/period_menu.h"

#include <QLocale>
#include <QMenu>

#include "app/model/core/snapshot.h"
#include "app/navigation/period_texts.h"
#include "app/ui/editors/busy_hold.h"
#include "app/ui/kit/bounded_menu.h"
#include "app/ui/main/dashboard.h"
#include "app/ui/kit/symbol_pill.h"

namespace pendrel {

namespace {

QString text(const std::string& value) { return QString::fromStdString(value); }

QAction* entry(QMenu& menu, const QString& title, bool selected) {
  QAction* action = menu.addAction(title);
  action->setCheckable(selected);
  action->setChecked(selected);
  return action;
}

}  // namespace

QWidget* periodMenu(Dashboard& dashboard) {
  LedgerModel& model = dashboard.model();
  auto* button = new SymbolPill(text(PeriodTexts::periodTitle(model.period(), model.snapshot().get())),
                                "chevron.down", SymbolPill::Place::trailing);
  button->setObjectName("period-menu");
  holdWhileBusy(*button, model);
  auto* menu = new BoundedMenu(button);
  menu->setObjectName("period-menu-items");
  QObject::connect(button, &SymbolPill::clicked, button, [button, menu, &dashboard] {
    menu->clear();
    fillPeriodMenu(*menu, dashboard);
    menu->popup(button->mapToGlobal(QPoint(0, button->height())));
  });
  return button;
}

void fillPeriodMenu(QMenu& menu, Dashboard& dashboard) {
  LedgerModel& model = dashboard.model();
  const Snapshot* shown = model.snapshot().get();
  const Period selected = model.period();
  menu.addSection("Time range");
  for (const Period& preset : Period::presets()) {
    QObject::connect(entry(menu, text(PeriodTexts::periodTitle(preset, shown)), selected == preset),
                     &QAction::triggered, &model, [&model, preset] { model.setPeriod(preset); });
  }
  menu.addSeparator();
  QAction* custom = entry(menu, QString::fromUtf8("Custom\u2026"), selected.kind == Period::Kind::custom);
  QObject::connect(custom, &QAction::triggered, &dashboard, [&dashboard] {
    LedgerModel& model = dashboard.model();
    const LedgerRange range =
        PeriodTexts::customStart(dashboard.lastCustomPeriod(), model.period(), model.snapshot().get());
    dashboard.setSheet(Sheet{Sheet::CustomPeriod{range}});
  });
}

QString headerSubtitle(Dashboard& dashboard) {
  LedgerModel& model = dashboard.model();
  std::string reports;
  if (QObject* report = dashboard.report(); report && dashboard.views().reportSubtitle) {
    reports = dashboard.views().reportSubtitle(*report).toStdString();
  }
  return text(PeriodTexts::headerSubtitle(model.period(), dashboard.page(), model.snapshot().get(), reports,
                                          QLocale().name().toStdString()));
}

}  // namespace pendrel
