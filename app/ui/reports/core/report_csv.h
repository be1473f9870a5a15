// ReportCSV: a built report or the raw report rows as spreadsheet-safe CSV file text.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "app/ui/reports/core/report_data.h"
#include "app/ui/reports/core/report_document.h"
#include "app/ui/reports/core/report_options.h"
#include "app/ui/reports/core/report_strings.h"

namespace pendrel::ReportCSV {

// U+FEFF, so spreadsheets read the file as UTF-8.
inline constexpr std::string_view byteOrderMark = "\xEF\xBB\xBF";
inline constexpr std::string_view lineEnd = "\r\n";

// The report's shown lines, cap adjustments and expenses, 16 columns titled
// in the report's language. The text is complete: mark, records, final line end.
std::string report(const ReportDocument& document, const ReportStrings& strings, ReportCSVSeparator separator);
// Every row as fetched, 29 columns with fixed machine names.
std::string raw(const ReportData& data, ReportCSVSeparator separator);
// The table as file text: byte-order mark, records joined by lineEnd, a final lineEnd.
std::string encode(const std::vector<std::vector<std::string>>& rows, ReportCSVSeparator separator);
// In double quotes, quotes doubled, when it holds the separator, a line feed,
// a carriage return or a double quote; else unchanged.
std::string quoted(std::string_view field, std::string_view separator);
// An apostrophe before a text cell that a spreadsheet would take for a
// formula: one starting with a tab or line break, or whose first character
// after white space is "=", "+", "-" or "@".
std::string spreadsheetText(std::string_view text);

}  // namespace pendrel::ReportCSV
