// The report rows of one period, asked of the in-process command runner.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/ui/reports/core/report_data.h"

namespace pendrel::Ledger {

// "report-rows", "--start", start, "--end", endExclusive, then "--client=" and
// the name only when a client is given (an empty name too), then one
// "--project=" and the name per project in the given order, duplicates kept.
// The names travel inside their options, so one that begins with "-" stays a name.
std::vector<std::string> reportRowsArguments(const std::string& start, const std::string& endExclusive,
                                             const std::optional<std::string>& client,
                                             const std::vector<std::string>& projects);

// Runs the command on the calling thread (never the GUI thread) and reads its
// output. The runner's CommandError (with the operation's own message) and
// the reader's DecodingError reach the caller unchanged.
ReportData reportRows(const std::string& start, const std::string& endExclusive,
                      const std::optional<std::string>& client, const std::vector<std::string>& projects);

}  // namespace pendrel::Ledger
