// The period menu of the page headers, and the subtitle under each page's title.
#pragma once

#include <QString>

class QMenu;
class QWidget;

namespace pendrel {

class Dashboard;

// A pill titled with the selected period and a chevron, disabled while an
// operation is busy; it opens the menu that `fillPeriodMenu` fills.
QWidget* periodMenu(Dashboard& dashboard);

// The section "Time range": the presets, then "Custom…", which opens the
// custom-period editor on the last custom period (else the selected one) in
// the shown ledger's zone. The selected entry is checked.
void fillPeriodMenu(QMenu& menu, Dashboard& dashboard);

// The selected period's title and the page's own subtitle.
QString headerSubtitle(Dashboard& dashboard);

}  // namespace pendrel
