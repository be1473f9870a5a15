// The Reports window's own texts about a report: its subtitle, shown hours, amount and warnings.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/ui/reports/core/report_document.h"

namespace pendrel::ReportStatusTexts {

// "" without a client, else the client, " · " and the period of the first
// and last day, in English.
std::string subtitle(const std::string& client, const std::string& first, const std::string& last);
// The document's shown hours with their unit in its hours format; none when it has none.
std::optional<std::string> hoursText(const ReportDocument& document);
// The grand total in English money of the document's currency; none without one.
std::optional<std::string> amountText(const ReportDocument& document);
// One text per warning, in order; `grouped` writes a token count as the user's locale groups it.
std::vector<std::string> warningTexts(const ReportDocument& document,
                                      const std::function<std::string(std::int64_t)>& grouped);

}  // namespace pendrel::ReportStatusTexts
