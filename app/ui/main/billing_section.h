// billingSection: the one billing display of the Overview, client and project pages, with its line rows.
#pragma once

#include <QString>

#include <optional>
#include <vector>

#include "app/model/core/billing_records.h"
#include "app/navigation/sheet.h"

class QWidget;

namespace pendrel {

class Dashboard;

// "Billing" with the "Billing rates…" button when `edit` is given (disabled
// while the model is busy), then a card per client bill (or "No billable
// time or agent work in this period."), then the exchange-rate link when the
// summary needs a rate; `showTotals` adds each card's total row.
QWidget* billingSection(Dashboard& dashboard, const BillingSummary& billing, const QString& title,
                        const std::vector<BillingSummary::ClientBill>& clients, const std::optional<Sheet>& edit,
                        bool showTotals);

// One line: the project's dot, "Site · Your time" over its detail, and the amount.
QWidget* billingLine(const std::string& project, const BillingSummary::Line& line, const std::string& currency);

}  // namespace pendrel
