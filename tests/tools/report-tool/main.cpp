// report-tool: a report period's days at a given moment, and a report rows document decoded row by row, for tests.
//
//   report-tool bounds --range JSON --tz ZONE --now MS   prints "START END_EXCLUSIVE"
//   report-tool rows --rows FILE                         prints each decoded row as one line of JSON
//   report-tool pdf --rows FILE --options JSON --now MS --out FILE   writes the report's PDF
//
// A refused input prints its message on standard error and exits 1; a wrong command line exits 2.
#include <QGuiApplication>
#include <charconv>
#include <cstdint>
#include <iostream>
#include <map>
#include <string>
#include <vector>

#include "app/ui/reports/core/report_data.h"
#include "app/ui/reports/core/report_range.h"
#include "app/ui/reports/pdf/report_rendering.h"
#include "core/platform/files.h"

namespace pendrel {
namespace {

int usage() {
  std::cerr << "usage: report-tool bounds --range JSON --tz ZONE --now MS\n"
               "       report-tool rows --rows FILE\n"
               "       report-tool pdf --rows FILE --options JSON --now MS --out FILE\n";
  return 2;
}

JSON decimal(const std::optional<PyDecimal>& value) { return value ? JSON(value->plain()) : JSON(); }

JSON texts(const std::vector<std::string>& values) { return JSON::strings(values); }

// Every member of the decoded row, decimals as their exact plain text.
JSON rowJSON(const ReportRow& row) {
  return JSON::object({
      {"id", row.id},
      {"who", row.who},
      {"date", row.date},
      {"startedAt", JSON::optional(row.startedAt)},
      {"endedAt", JSON::optional(row.endedAt)},
      {"client", JSON::optional(row.client)},
      {"project", JSON::optional(row.project)},
      {"projectKind", JSON::optional(row.projectKind)},
      {"task", JSON::optional(row.task)},
      {"tags", texts(row.tags)},
      {"description", row.description},
      {"provider", JSON::optional(row.provider)},
      {"models", texts(row.models)},
      {"thread", JSON::optional(row.thread)},
      {"millis", row.millis},
      {"billedMillis", row.billedMillis},
      {"tokens", row.tokens.toJSON()},
      {"apiUsd", decimal(row.apiUsd)},
      {"tokensWithoutApiPrice", row.tokensWithoutApiPrice},
      {"agentMode", JSON::optional(row.agentMode)},
      {"rate", decimal(row.rate)},
      {"timeAmount", decimal(row.timeAmount)},
      {"usageAmount", decimal(row.usageAmount)},
      {"amount", decimal(row.amount)},
      {"reimbursable", row.reimbursable},
  });
}

std::optional<std::int64_t> millisecondsOf(const std::string& text) {
  std::int64_t millis = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), millis);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return millis;
}

// The report of the rows with the options, as the report window renders it.
int pdf(std::map<std::string, std::string>& options) {
  const std::optional<std::int64_t> now = millisecondsOf(options["--now"]);
  if (!now) return usage();
  const auto bytes = readRegularFile(options["--rows"]);
  if (!bytes) {
    std::cerr << "report-tool: cannot read " << options["--rows"] << "\n";
    return 1;
  }
  int argc = 1;
  char name[] = "report-tool";
  char* argv[] = {name, nullptr};
  const QGuiApplication application(argc, argv);
  const ReportRendering rendering =
      ReportRendering::make(ReportData::decode(*bytes), ReportOptions::fromJSON(JSON::parse(options["--options"])), *now);
  if (rendering.pdf.isEmpty()) {
    std::cerr << "report-tool: no PDF was made\n";
    return 1;
  }
  replaceFile(options["--out"], std::string_view(rendering.pdf.constData(), static_cast<std::size_t>(rendering.pdf.size())));
  return 0;
}

int run(const std::vector<std::string>& arguments) {
  if (arguments.empty()) return usage();
  std::map<std::string, std::string> options;
  for (std::size_t i = 1; i + 1 < arguments.size(); i += 2) options[arguments[i]] = arguments[i + 1];
  if (arguments.size() % 2 == 0) return usage();
  if (arguments[0] == "bounds" && options.size() == 3 && options.contains("--range") && options.contains("--tz") &&
      options.contains("--now")) {
    const std::optional<std::int64_t> millis = millisecondsOf(options["--now"]);
    if (!millis) return usage();
    const DayBounds bounds = ReportRange::fromJSON(JSON::parse(options["--range"])).bounds(options["--tz"], *millis);
    std::cout << bounds.start << " " << bounds.endExclusive << "\n";
    return 0;
  }
  if (arguments[0] == "rows" && options.size() == 1 && options.contains("--rows")) {
    const auto bytes = readRegularFile(options["--rows"]);
    if (!bytes) {
      std::cerr << "report-tool: cannot read " << options["--rows"] << "\n";
      return 1;
    }
    for (const ReportRow& row : ReportData::decode(*bytes).rows) std::cout << rowJSON(row).compactText() << "\n";
    return 0;
  }
  if (arguments[0] == "pdf" && options.size() == 4 && options.contains("--rows") && options.contains("--options") &&
      options.contains("--now") && options.contains("--out")) {
    return pdf(options);
  }
  return usage();
}

}  // namespace
}  // namespace pendrel

int main(int argc, char** argv) {
  try {
    return pendrel::run(std::vector<std::string>(argv + 1, argv + argc));
  } catch (const std::exception& error) {
    std::cerr << "report-tool: " << error.what() << "\n";
    return 1;
  }
}
