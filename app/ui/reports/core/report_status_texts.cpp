// The window's status texts, in English whatever the report's language.
#include "app/ui/reports/core/report_status_texts.h"

#include <variant>

#include "app/ui/reports/core/report_strings.h"

namespace pendrel::ReportStatusTexts {

namespace {

const ReportStrings& interfaceStrings() {
  static const ReportStrings strings(ReportLanguage::en, "EUR", "UTC", "");
  return strings;
}

}  // namespace

std::string subtitle(const std::string& client, const std::string& first, const std::string& last) {
  if (client.empty()) return "";
  return client + " \u00B7 " + interfaceStrings().formatPeriod(first, last);
}

std::optional<std::string> hoursText(const ReportDocument& document) {
  const std::optional<ReportShownHours> shown = document.shownHours();
  if (!shown) return std::nullopt;
  return interfaceStrings().formatShownWithUnit(*shown, document.options.hoursFormat);
}

std::optional<std::string> amountText(const ReportDocument& document) {
  const std::optional<PyDecimal> total = document.grandTotal();
  if (!total) return std::nullopt;
  return ReportStrings(ReportLanguage::en, document.header.currency, document.header.timezone, "").formatMoney(*total);
}

std::vector<std::string> warningTexts(const ReportDocument& document,
                                      const std::function<std::string(std::int64_t)>& grouped) {
  std::vector<std::string> texts;
  for (const ReportWarning& warning : document.warnings) {
    if (const auto* tokens = std::get_if<ReportWarnings::TokensWithoutPrice>(&warning)) {
      texts.push_back(grouped(tokens->count) + " tokens have no API price, so the API value leaves them out.");
    } else if (std::holds_alternative<ReportWarnings::MissingHumanRate>(warning)) {
      texts.push_back(
          "Some billable hours have no hourly rate, so they show no amount. Set a rate in the client\u2019s billing.");
    } else {
      texts.push_back(
          "Agent usage shows no amount because no USD exchange rate is set. Set one in Settings \u2192 AI costs.");
    }
  }
  return texts;
}

}  // namespace pendrel::ReportStatusTexts
