// The billing section's figures: a project's share of the period's bill, and the texts of lines, caps and headings.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/model/core/activity_records.h"
#include "app/model/core/billing_records.h"

namespace pendrel::BillingTexts {

// The client bills of the project's client (both without a client counts
// as the same), each holding only the project's own project bills, without
// a cap reduction; bills left without project bills are dropped.
std::vector<BillingSummary::ClientBill> projectShare(const BillingSummary& billing, const Project& project);

// Whether a client card shows its client's name above its lines.
bool showsClientHeading(bool showTotals, std::size_t bills, bool editable);
// The bill's client, or "No client".
std::string clientHeading(const BillingSummary::ClientBill& bill);

// "Your time", "AI agents, time" or, for any other item, "AI agents, usage".
std::string lineTitle(const BillingSummary::Line& line);
// "$1.20 API value × 1.5 · 3K tokens unpriced" for usage lines, "1 h 30 min × €80.00/h" or
// "… × no rate set" for the others; "—" stands for each missing amount.
std::string lineDetail(const BillingSummary::Line& line, std::string_view currency, std::string_view locale);
// The line's amount, or "—".
std::string lineAmount(const BillingSummary::Line& line, std::string_view currency, std::string_view locale);

// "Monthly cap on agents", with " (" the cap ")" when the bill has one.
std::string capTitle(const BillingSummary::ClientBill& bill, std::string_view currency, std::string_view locale);
// The cap reduction after a minus sign (U+2212), "−€20.00"; nothing without a reduction.
std::optional<std::string> capReduction(const BillingSummary::ClientBill& bill, std::string_view currency,
                                        std::string_view locale);

}  // namespace pendrel::BillingTexts
