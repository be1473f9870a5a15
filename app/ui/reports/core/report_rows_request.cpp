// The report rows request: its argument vector and its run through the grammar.
#include "app/ui/reports/core/report_rows_request.h"

#include "app/model/core/command_arguments.h"
#include "app/model/core/ledger.h"

namespace pendrel::Ledger {

std::vector<std::string> reportRowsArguments(const std::string& start, const std::string& endExclusive,
                                             const std::optional<std::string>& client,
                                             const std::vector<std::string>& projects) {
  // The days go as words of their own, the names as single "--name=value" words.
  CommandArguments arguments({"report-rows", "--start", start, "--end", endExclusive});
  if (client) arguments.option("--client", *client);
  for (const std::string& project : projects) arguments.option("--project", project);
  return arguments.vector();
}

ReportData reportRows(const std::string& start, const std::string& endExclusive,
                      const std::optional<std::string>& client, const std::vector<std::string>& projects) {
  return ReportData::decode(runCommand(reportRowsArguments(start, endExclusive, client, projects), std::nullopt,
                                       std::nullopt));
}

}  // namespace pendrel::Ledger
