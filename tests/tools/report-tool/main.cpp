// report-tool: a report period's days, report rows decoded, and the report built from them, for tests.
//
//   report-tool bounds --range JSON --tz ZONE --now MS   prints "START END_EXCLUSIVE"
//   report-tool rows --rows FILE                         prints each decoded row as one line of JSON
//   report-tool doc --rows FILE --options JSON --now MS  prints the built report as indented JSON
//   report-tool csv --rows FILE --options JSON --now MS  prints the report-lines CSV file
//   report-tool raw --rows FILE --options JSON --now MS  prints the raw-rows CSV file
//   report-tool pdf --rows FILE --options JSON --now MS --out FILE   writes the report's PDF
//
// The report is built with the agents' display names, generated at MS; the
// CSV files take the options' separator.
//
// A refused input prints its message on standard error and exits 1; a wrong command line exits 2.
#include <QGuiApplication>
#include <charconv>
#include <cstdint>
#include <iostream>
#include <map>
#include <string>
#include <vector>

#include "app/model/core/display_format.h"
#include "app/ui/reports/core/report_builder.h"
#include "app/ui/reports/core/report_csv.h"
#include "app/ui/reports/core/report_data.h"
#include "app/ui/reports/core/report_range.h"
#include "app/ui/reports/pdf/report_rendering.h"
#include "core/platform/files.h"

namespace pendrel {
namespace {

int usage() {
  std::cerr << "usage: report-tool bounds --range JSON --tz ZONE --now MS\n"
               "       report-tool rows --rows FILE\n"
               "       report-tool doc|csv|raw --rows FILE --options JSON --now MS\n"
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

JSON whoJSON(const ReportWhoValue& who) {
  return JSON::object({{"you", who.you}, {"agents", texts(who.agents)}});
}

JSON labelJSON(const ReportLabel& label) {
  using namespace ReportLabels;
  if (const auto* project = std::get_if<Project>(&label)) return JSON::object({{"project", project->name}});
  if (const auto* task = std::get_if<Task>(&label)) {
    return JSON::object({{"task", JSON::object({{"project", JSON::optional(task->project)},
                                                {"task", JSON::optional(task->task)}})}});
  }
  if (const auto* day = std::get_if<Day>(&label)) return JSON::object({{"day", day->day}});
  if (const auto* who = std::get_if<Who>(&label)) return JSON::object({{"who", whoJSON(who->who)}});
  if (const auto* entry = std::get_if<Entry>(&label)) {
    return JSON::object({{"entry", JSON::object({{"description", entry->description},
                                                 {"project", JSON::optional(entry->project)},
                                                 {"task", JSON::optional(entry->task)}})}});
  }
  if (const auto* session = std::get_if<AgentSession>(&label)) {
    return JSON::object({{"agentSession", JSON::object({{"project", JSON::optional(session->project)},
                                                        {"task", JSON::optional(session->task)}})}});
  }
  return std::holds_alternative<Subtotal>(label) ? JSON("subtotal") : JSON("total");
}

JSON lineJSON(const ReportLine& line) {
  return JSON::object({
      {"label", labelJSON(line.label)},
      {"date", JSON::optional(line.date)},
      {"startedAt", JSON::optional(line.startedAt)},
      {"endedAt", JSON::optional(line.endedAt)},
      {"who", whoJSON(line.who)},
      {"billedMillis", line.billedMillis},
      {"workedMillis", line.workedMillis},
      {"displayHours", decimal(line.displayHours)},
      {"displayMinutes", JSON::optional(line.displayMinutes)},
      {"rate", decimal(line.rate)},
      {"timeAmount", decimal(line.timeAmount)},
      {"usageAmount", decimal(line.usageAmount)},
      {"amount", decimal(line.amount)},
      {"tokens", line.tokens},
      {"apiUsd", decimal(line.apiUsd)},
      {"models", texts(line.models)},
      {"rowCount", line.rowCount},
      {"isTotal", line.isTotal},
  });
}

JSON sectionJSON(const ReportSection& section) {
  JSON columns = JSON::array();
  for (ReportColumn column : section.columns) columns.append(JSON(name(column)));
  JSON groups = JSON::array();
  for (const ReportGroup& group : section.groups) {
    JSON lines = JSON::array();
    for (const ReportLine& line : group.lines) lines.append(lineJSON(line));
    groups.append(JSON::object({{"title", group.title ? labelJSON(*group.title) : JSON()},
                                {"lines", lines},
                                {"subtotal", group.subtotal ? lineJSON(*group.subtotal) : JSON()}}));
  }
  return JSON::object({{"kind", JSON(name(section.kind))},
                       {"columns", columns},
                       {"groups", groups},
                       {"total", lineJSON(section.total)}});
}

JSON summaryJSON(const ReportSummaryItem& item) {
  using namespace ReportSummaryItems;
  if (const auto* you = std::get_if<You>(&item)) {
    return JSON::object({{"you", JSON::object({{"millis", you->millis}, {"amount", decimal(you->amount)}})}});
  }
  if (const auto* agents = std::get_if<Agents>(&item)) {
    return JSON::object({{"agents", JSON::object({{"millis", agents->millis}, {"amount", decimal(agents->amount)}})}});
  }
  if (const auto* tokens = std::get_if<Tokens>(&item)) return JSON::object({{"tokens", tokens->count}});
  if (const auto* cost = std::get_if<AiCost>(&item)) return JSON::object({{"aiCost", cost->usd.plain()}});
  if (const auto* cap = std::get_if<CapAdjustment>(&item)) {
    return JSON::object({{"capAdjustment", JSON::object({{"client", cap->client},
                                                         {"monthlyCap", decimal(cap->monthlyCap)},
                                                         {"amount", cap->amount.plain()}})}});
  }
  if (const auto* expenses = std::get_if<Expenses>(&item)) return JSON::object({{"expenses", expenses->amount.plain()}});
  return JSON::object({{"total", std::get<Total>(item).amount.plain()}});
}

JSON warningJSON(const ReportWarning& warning) {
  if (const auto* tokens = std::get_if<ReportWarnings::TokensWithoutPrice>(&warning)) {
    return JSON::object({{"tokensWithoutPrice", tokens->count}});
  }
  return std::holds_alternative<ReportWarnings::MissingHumanRate>(warning) ? JSON("missingHumanRate")
                                                                            : JSON("needsExchangeRate");
}

JSON shownJSON(const std::optional<ReportShownHours>& shown) {
  return shown ? JSON::object({{"hours", shown->hours.plain()}, {"minutes", shown->minutes}}) : JSON();
}

// Every member of the document, in the model's order.
JSON documentJSON(const ReportDocument& document) {
  const ReportHeader& header = document.header;
  JSON summary = JSON::array();
  for (const ReportSummaryItem& item : document.summary) summary.append(summaryJSON(item));
  JSON sections = JSON::array();
  for (const ReportSection& section : document.sections) sections.append(sectionJSON(section));
  JSON warnings = JSON::array();
  for (const ReportWarning& warning : document.warnings) warnings.append(warningJSON(warning));
  return JSON::object({
      {"header", JSON::object({{"title", header.title},
                               {"personName", header.personName},
                               {"from", header.from},
                               {"client", JSON::optional(header.client)},
                               {"projects", header.projects ? texts(*header.projects) : JSON()},
                               {"start", header.start},
                               {"end", header.end},
                               {"reference", header.reference},
                               {"note", header.note},
                               {"generatedAt", header.generatedAt},
                               {"currency", header.currency},
                               {"timezone", header.timezone},
                               {"language", JSON(name(header.language))}})},
      {"options", document.options.toJSON()},
      {"summary", summary},
      {"sections", sections},
      {"warnings", warnings},
      {"youHours", shownJSON(document.youHours)},
      {"agentHours", shownJSON(document.agentHours)},
  });
}

std::optional<std::int64_t> millisOf(const std::string& text) {
  std::int64_t millis = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), millis);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return millis;
}

// doc, csv, raw or pdf of the rows file under the stored options.
int report(const std::string& command, std::map<std::string, std::string>& options) {
  const std::optional<std::int64_t> now = millisOf(options["--now"]);
  if (!now) return usage();
  const auto bytes = readRegularFile(options["--rows"]);
  if (!bytes) {
    std::cerr << "report-tool: cannot read " << options["--rows"] << "\n";
    return 1;
  }
  const ReportData data = ReportData::decode(*bytes);
  const ReportOptions chosen = ReportOptions::decode(options["--options"]);
  if (command == "pdf") {
    // Rendered as the report window renders it.
    int argc = 1;
    char name[] = "report-tool";
    char* argv[] = {name, nullptr};
    const QGuiApplication application(argc, argv);
    const ReportRendering rendering = ReportRendering::make(data, chosen, *now);
    if (rendering.pdf.isEmpty()) {
      std::cerr << "report-tool: no PDF was made\n";
      return 1;
    }
    replaceFile(options["--out"],
                std::string_view(rendering.pdf.constData(), static_cast<std::size_t>(rendering.pdf.size())));
    return 0;
  }
  if (command == "raw") {
    std::cout << ReportCSV::raw(data, chosen.csvSeparator);
    return 0;
  }
  const ReportDocument document =
      ReportBuilder::build(data, chosen, *now, [](std::string_view id) { return providerName(id); });
  if (command == "doc") {
    std::cout << documentJSON(document).pythonText(2) << "\n";
  } else {
    std::cout << ReportCSV::report(document, ReportStrings(document), chosen.csvSeparator);
  }
  return 0;
}

int run(const std::vector<std::string>& arguments) {
  if (arguments.empty()) return usage();
  std::map<std::string, std::string> options;
  for (std::size_t i = 1; i + 1 < arguments.size(); i += 2) options[arguments[i]] = arguments[i + 1];
  if (arguments.size() % 2 == 0) return usage();
  if (arguments[0] == "bounds" && options.size() == 3 && options.contains("--range") && options.contains("--tz") &&
      options.contains("--now")) {
    const std::optional<std::int64_t> millis = millisOf(options["--now"]);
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
  if ((arguments[0] == "doc" || arguments[0] == "csv" || arguments[0] == "raw") && options.size() == 3 &&
      options.contains("--rows") && options.contains("--options") && options.contains("--now")) {
    return report(arguments[0], options);
  }
  if (arguments[0] == "pdf" && options.size() == 4 && options.contains("--rows") && options.contains("--options") &&
      options.contains("--now") && options.contains("--out")) {
    return report(arguments[0], options);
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
