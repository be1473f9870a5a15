// BusiestClient: the report-rows bytes of the client with the most rows in the year of make_year.py --reports.
#pragma once

#include <cstdlib>
#include <string>

#include "app/model/core/ledger.h"
#include "app/ui/reports/core/report_rows_request.h"
#include "bench/report_year.h"

namespace pendrel {

// Every client's year asked once through the app's runner; the largest kept.
struct BusiestClient {
  BusiestClient() {
    ::setenv("PENDREL_DB", year().path().c_str(), 1);
    const JSON clients = JSON::parse(Ledger::runCommand({"client", "list"}, std::nullopt, std::nullopt));
    for (const JSON& client : *clients.arrayValue()) {
      std::string text = Ledger::runCommand(
          Ledger::reportRowsArguments("2024-01-01", "2025-01-01", *client.stringValue(), {}), std::nullopt, std::nullopt);
      const std::size_t count = ReportData::decode(text).rows.size();
      if (count > rows) rows = count, bytes = std::move(text);
    }
  }
  std::string bytes;
  std::size_t rows = 0;
};

inline const BusiestClient& busiest() {
  static const BusiestClient instance;
  return instance;
}

}  // namespace pendrel
