// The report CSV end to end: a ledger made with PendrelCLI whose agent work passes a monthly cap, its file from report-tool.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/engine/base/decimal.h"
#include "core/engine/base/json.h"
#include "tests/e2e/reports/report_ledger_programs.h"

namespace pendrel {
namespace {

// The fields of one CSV record; a quoted field may hold the separator and doubled quotes.
std::vector<std::string> fields(const std::string& record) {
  std::vector<std::string> out(1);
  bool quoted = false;
  for (std::size_t i = 0; i < record.size(); ++i) {
    const char c = record[i];
    if (quoted && c == '"' && i + 1 < record.size() && record[i + 1] == '"') {
      out.back() += '"';
      ++i;
    } else if (c == '"') {
      quoted = !quoted;
    } else if (c == ',' && !quoted) {
      out.emplace_back();
    } else {
      out.back() += c;
    }
  }
  return out;
}

TEST(ReportCSVEndToEnd, WorkAmountsAndCapRowsAddUpToTheBillingTotal) {
  const test::ReportLedgerPrograms ledger;
  const std::vector<std::vector<std::string>> commands = {
      {"client", "save", "Acme"},
      {"project", "add", "Web", "--kind=billable", "--client=Acme", "--folder=/nonexistent-quillfen/codex"},
      {"billing", "set", "--client=Acme", "--human-rate=80", "--agent-mode=time", "--agent-rate=100", "--cap=1"},
      {"time", "Web", "--minutes=90", "--task=Login", "--at=2025-04-02T09:00"},
      {"time", "Web", "--minutes=25", "--at=2025-04-04T09:00"},
      {"expense", "Web", "Hosting", "--amount=25.50", "--reimburse", "--at=2025-04-03T10:00"},
      {"sync", "--provider", "codex"},
  };
  for (const auto& command : commands) {
    const test::ProgramRun run = ledger.pendrel(command);
    ASSERT_EQ(run.status, 0) << command[0] << ": " << run.err;
  }
  const std::vector<std::string> period = {"--start", "2025-04-01", "--end", "2025-05-01"};
  std::vector<std::string> rowsCommand = {"report-rows", "--client=Acme"};
  rowsCommand.insert(rowsCommand.end(), period.begin(), period.end());
  const test::ProgramRun rows = ledger.pendrel(rowsCommand);
  ASSERT_EQ(rows.status, 0) << rows.err;
  std::vector<std::string> summaryCommand = {"billing", "summary"};
  summaryCommand.insert(summaryCommand.end(), period.begin(), period.end());
  const test::ProgramRun summary = ledger.pendrel(summaryCommand);
  ASSERT_EQ(summary.status, 0) << summary.err;
  const JSON client = (*JSON::parse(summary.out)["clients"].arrayValue())[0];
  ASSERT_EQ(client["client"], JSON("Acme"));
  ASSERT_NE(client["cap_reduction"], JSON()) << "the cap must reduce the agents' charge";

  const test::ProgramRun csv = ledger.program(
      "report-tool", {"csv", "--rows", ledger.folder().write("rows.json", rows.out), "--options",
                      R"({"who":"both","billableOnly":false,"expenses":"all","columns":["amount"]})", "--now",
                      "1746057600000"});
  ASSERT_EQ(csv.status, 0) << csv.err;
  ASSERT_EQ(csv.out.rfind("\xEF\xBB\xBF", 0), 0u);
  ASSERT_GE(csv.out.size(), 5u);
  EXPECT_EQ(csv.out.substr(csv.out.size() - 2), "\r\n");
  PyDecimal sum = PyDecimal::zero();
  int work = 0;
  int caps = 0;
  std::size_t at = 3;
  bool header = true;
  while (at < csv.out.size()) {
    const std::size_t end = csv.out.find("\r\n", at);
    ASSERT_NE(end, std::string::npos);
    const std::string record = csv.out.substr(at, end - at);
    EXPECT_EQ(record.find_first_of("\r\n"), std::string::npos) << record;
    at = end + 2;
    const std::vector<std::string> cells = fields(record);
    ASSERT_EQ(cells.size(), 16u) << record;
    if (header) {
      header = false;
      continue;
    }
    if (cells[0] == "Work") ++work;
    if (cells[0] == "Monthly cap on agents") ++caps;
    if (cells[0] == "Work" || cells[0] == "Monthly cap on agents") sum += *PyDecimal::fromText(cells[11]);
  }
  EXPECT_EQ(caps, 1);
  EXPECT_EQ(work, 3);
  EXPECT_EQ(sum.plain(), *client["total"].stringValue());
}

TEST(ReportToolDocument, TheBuiltReportAsIndentedJSON) {
  const test::ReportLedgerPrograms ledger;
  const std::string rows = ledger.folder().write("rows.json", R"({"start":"2025-04-01","end_exclusive":"2025-05-01",
    "rows":[{"id":"agent:1","who":"agent","date":"2025-04-02","project":"Web","project_kind":"billable",
             "provider":"claude","billed_millis":1200000,"millis":1200000,"amount":"3.00"}]})");
  const test::ProgramRun doc = ledger.program(
      "report-tool", {"doc", "--rows", rows, "--options", R"({"detail":"project","columns":["amount"]})", "--now", "7"});
  ASSERT_EQ(doc.status, 0) << doc.err;
  EXPECT_NE(doc.out.find("\n  \"header\": {\n"), std::string::npos) << doc.out;
  const JSON document = JSON::parse(doc.out);
  EXPECT_EQ(document["header"]["end"], JSON("2025-04-30"));
  EXPECT_EQ(document["header"]["generatedAt"], JSON(7));
  const auto first = [](const JSON& list) { return list.arrayValue()->front(); };
  const JSON line = first(first(first(document["sections"])["groups"])["lines"]);
  EXPECT_EQ(line["label"], JSON::object({{"project", "Web"}}));
  EXPECT_EQ(line["who"]["agents"], JSON::strings({"Claude Code"}));
  EXPECT_EQ(document["agentHours"], JSON::object({{"hours", "0.33"}, {"minutes", 20}}));
  EXPECT_EQ(document["summary"].arrayValue()->back(), JSON::object({{"total", "3.00"}}));
  const test::ProgramRun wrong = ledger.program("report-tool", {"doc", "--rows", rows, "--options", "{}"});
  EXPECT_EQ(wrong.status, 2);
}

}  // namespace
}  // namespace pendrel
