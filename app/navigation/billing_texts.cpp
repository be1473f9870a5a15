// A project's share of the bill and the billing section's line, cap and heading texts.
#include "app/navigation/billing_texts.h"

#include <algorithm>

#include "app/model/core/display_format.h"

namespace pendrel::BillingTexts {

namespace {

const std::string emptyAmount = "\u2014";

}  // namespace

std::vector<BillingSummary::ClientBill> projectShare(const BillingSummary& billing, const Project& project) {
  std::vector<BillingSummary::ClientBill> share;
  for (const BillingSummary::ClientBill& bill : billing.clients) {
    if (bill.client != project.client) continue;
    BillingSummary::ClientBill own{bill.client, {}, bill.monthlyCap, std::nullopt, bill.total};
    std::copy_if(bill.projects.begin(), bill.projects.end(), std::back_inserter(own.projects),
                 [&](const BillingSummary::ProjectBill& lines) { return lines.project == project.name; });
    if (!own.projects.empty()) share.push_back(std::move(own));
  }
  return share;
}

bool showsClientHeading(bool showTotals, std::size_t bills, bool editable) {
  return (showTotals && bills > 1) || !editable;
}

std::string clientHeading(const BillingSummary::ClientBill& bill) { return bill.client.value_or("No client"); }

std::string lineTitle(const BillingSummary::Line& line) {
  if (line.item == "you") return "Your time";
  if (line.item == "agent_time") return "AI agents, time";
  return "AI agents, usage";
}

std::string lineDetail(const BillingSummary::Line& line, std::string_view currency, std::string_view locale) {
  if (line.item == "agent_usage") {
    std::string detail = line.apiUsd ? costText(*line.apiUsd, "USD", locale) : emptyAmount;
    detail += " API value \u00D7 " + line.markup.value_or("1");
    if (line.tokensWithoutApiPrice && *line.tokensWithoutApiPrice >= 1) {
      detail += " \u00B7 " + tokensText(*line.tokensWithoutApiPrice, locale) + " tokens unpriced";
    }
    return detail;
  }
  return hoursText(line.hours) + " \u00D7 " + (line.rate ? costText(*line.rate, currency, locale) + "/h" : "no rate set");
}

std::string lineAmount(const BillingSummary::Line& line, std::string_view currency, std::string_view locale) {
  return line.amount ? costText(*line.amount, currency, locale) : emptyAmount;
}

std::string capTitle(const BillingSummary::ClientBill& bill, std::string_view currency, std::string_view locale) {
  std::string title = "Monthly cap on agents";
  if (bill.monthlyCap) title += " (" + costText(*bill.monthlyCap, currency, locale) + ")";
  return title;
}

std::optional<std::string> capReduction(const BillingSummary::ClientBill& bill, std::string_view currency,
                                        std::string_view locale) {
  if (!bill.capReduction) return std::nullopt;
  return "\u2212" + costText(*bill.capReduction, currency, locale);
}

}  // namespace pendrel::BillingTexts
