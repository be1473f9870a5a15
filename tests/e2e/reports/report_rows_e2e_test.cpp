// Report rows end to end: a small ledger made with PendrelCLI, its report-rows bytes decoded whole by report-tool.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "app/model/core/decoding.h"
#include "core/engine/base/json.h"
#include "tests/e2e/reports/report_ledger_programs.h"
#include "tests/support/virtual_display.h"

namespace pendrel {
namespace {

class ReportRowsEndToEnd : public ::testing::Test, protected test::ReportLedgerPrograms {
 protected:
  ReportRowsEndToEnd() {
    const std::vector<std::vector<std::string>> commands = {
        {"client", "save", "Acme"},
        {"client", "save", "--", "-Acme"},
        {"project", "add", "Web", "--kind=billable", "--client=Acme", "--folder=/nonexistent-quillfen/codex"},
        {"project", "add", "Dash", "--kind=billable", "--client=-Acme"},
        {"project", "add", "Home", "--kind=personal"},
        {"billing", "set", "--client=Acme", "--human-rate=80", "--agent-mode=usage"},
        {"billing", "set", "--client=-Acme", "--human-rate=80"},
        {"time", "Web", "--minutes=90", "--task=Login", "--at=2025-04-02T09:00"},
        {"time", "Dash", "--minutes=30", "--at=2025-04-02T11:00"},
        {"time", "Home", "--minutes=45", "--at=2025-04-02T12:00"},
        {"expense", "Web", "Hosting", "--amount=25.50", "--reimburse", "--at=2025-04-03T10:00"},
        {"sync", "--provider", "codex"},
    };
    for (const auto& command : commands) {
      const test::ProgramRun run = pendrel(command);
      EXPECT_EQ(run.status, 0) << command[0] << ": " << run.err;
    }
  }

  // report-tool's lines for the client's April rows, beside the rows as the command printed them.
  std::pair<std::vector<std::string>, JSON> decoded(const std::string& client) const {
    const test::ProgramRun rows = pendrel({"report-rows", "--start", "2025-04-01", "--end", "2025-05-01", "--client=" + client});
    EXPECT_EQ(rows.status, 0) << rows.err;
    const std::string file = folder().write("rows-" + client + ".json", rows.out);
    const test::ProgramRun tool = program("report-tool", {"rows", "--rows", file});
    EXPECT_EQ(tool.status, 0) << tool.err;
    std::vector<std::string> lines;
    std::istringstream stream(tool.out);
    for (std::string line; std::getline(stream, line);) lines.push_back(line);
    return {lines, JSON::parse(rows.out)["rows"]};
  }
};

// The printed row with its keys in the reader's names: what a complete decode gives back.
JSON camelCased(const JSON& row) {
  JSON out = JSON::object();
  for (const auto& [key, value] : *row.pairs()) out.set(Decoding::camelCase(key), value);
  return out;
}

TEST_F(ReportRowsEndToEnd, EveryRowDecodesWithEveryMember) {
  const auto [lines, rows] = decoded("Acme");
  ASSERT_EQ(lines.size(), rows.arrayValue()->size());
  ASSERT_EQ(lines.size(), 3u);
  std::vector<std::string> whos;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const JSON line = JSON::parse(lines[i]);
    EXPECT_EQ(line, camelCased((*rows.arrayValue())[i])) << lines[i];
    whos.push_back(*line["who"].stringValue());
  }
  EXPECT_EQ(whos, (std::vector<std::string>{"agent", "you", "expense"}));
  const JSON expense = JSON::parse(lines[2]);
  EXPECT_EQ(expense["amount"], JSON("25.50"));
  EXPECT_EQ(expense["id"].stringValue()->rfind("expense:", 0), 0u);
  EXPECT_EQ(JSON::parse(lines[1])["rate"], JSON("80.00"));
  EXPECT_EQ(JSON::parse(lines[0])["models"], JSON::strings({"gpt-5", "gpt-5-codex"}));
}

TEST_F(ReportRowsEndToEnd, AClientWhoseNameBeginsWithAHyphen) {
  const auto [lines, rows] = decoded("-Acme");
  ASSERT_EQ(lines.size(), 1u);
  const JSON line = JSON::parse(lines[0]);
  EXPECT_EQ(line, camelCased((*rows.arrayValue())[0]));
  EXPECT_EQ(line["client"], JSON("-Acme"));
  EXPECT_EQ(line["project"], JSON("Dash"));
  EXPECT_EQ(line["amount"], JSON("40.00"));
}

TEST_F(ReportRowsEndToEnd, TheReportAsAFrenchPdfOnLetterLandscape) {
  const test::VirtualDisplay display;
  const test::ProgramRun rows =
      pendrel({"report-rows", "--start", "2025-04-01", "--end", "2025-05-01", "--client=Acme"});
  ASSERT_EQ(rows.status, 0) << rows.err;
  const std::string rowsFile = folder().write("rows.json", rows.out);
  const std::string pdf = folder() / "report.pdf";
  const test::ProgramRun tool =
      program("report-tool", {"pdf", "--rows", rowsFile, "--options",
                              R"({"language":"fr","paper":"letter","orientation":"landscape"})", "--now",
                              "1746100800000", "--out", pdf});
  ASSERT_EQ(tool.status, 0) << tool.err;
  const test::ProgramRun info = test::runProgram({"pdfinfo", pdf});
  EXPECT_NE(info.out.find("792 x 612 pts"), std::string::npos) << info.out;
  const test::ProgramRun text = test::runProgram({"pdftotext", "-layout", pdf, "-"});
  ASSERT_EQ(text.status, 0) << text.err;
  // The ledger's total: 90 minutes at 80 and a 25.50 expense; the agent is not priced without an exchange rate.
  for (const char* wanted : {"Acme", "Récapitulatif", "Total", "145,50"}) {
    EXPECT_NE(text.out.find(wanted), std::string::npos) << wanted << " in:\n" << text.out;
  }
}

TEST(ReportToolBounds, DaysOfAStoredPeriodAtAMoment) {
  const std::string tool = std::string(PENDREL_BIN_DIR) + "/report-tool";
  const test::ProgramRun run = test::runProgram(
      {tool, "bounds", "--range", R"({"thisMonth":{}})", "--tz", "Europe/Rome", "--now", "1711927800000"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "2024-04-01 2024-05-01\n");
  const test::ProgramRun refused = test::runProgram(
      {tool, "bounds", "--range", R"({"thisMonth":{},"lastWeek":{}})", "--tz", "UTC", "--now", "0"});
  EXPECT_EQ(refused.status, 1);
  EXPECT_EQ(refused.err, "report-tool: Invalid number of keys found, expected one.\n");
}

}  // namespace
}  // namespace pendrel
