// Entry export: quoting and the formula guard, entry records of every kind, invoice records with the cap, and the filters.
#include "core/billing/export.h"

#include <gtest/gtest.h>

#include <map>

#include "tests/core/billing/report_ledger.h"

namespace pendrel::Desktop {
namespace {

TEST(ExportCSV, FieldsThroughTheGuardAndQuoting) {
  struct Case {
    std::optional<std::string> value;
    std::string guarded;
    std::string written;
  };
  const Case cases[] = {
      {"=SUM(A1)", "'=SUM(A1)", "'=SUM(A1)"},
      {" -x", "' -x", "' -x"},
      {"\tTask", "'\tTask", "'\tTask"},
      {"\nx", "'\nx", "\"'\nx\""},
      {"\r", "'\r", "\"'\r\""},
      {"+1", "'+1", "'+1"},
      {"@home", "'@home", "'@home"},
      {"\xC2\xA0=1", "'\xC2\xA0=1", "'\xC2\xA0=1"},  // a no-break space is white space
      {"\x1C-1", "'\x1C-1", "'\x1C-1"},
      {"\xE2\x80\x8B=1", "\xE2\x80\x8B=1", "\xE2\x80\x8B=1"},  // a zero-width space is not
      {"a-b", "a-b", "a-b"},
      {"say \"hi\"", "say \"hi\"", "\"say \"\"hi\"\"\""},
      {"one, two", "one, two", "\"one, two\""},
      {"line\nbreak", "line\nbreak", "\"line\nbreak\""},
      {"", "", ""},
      {std::nullopt, "", ""},
  };
  for (const Case& c : cases) {
    const std::string guarded = spreadsheetText(c.value);
    EXPECT_EQ(guarded, c.guarded) << c.value.value_or("(absent)");
    EXPECT_EQ(csvRow({guarded, "z"}), c.written + ",z\r\n") << c.value.value_or("(absent)");
  }
  EXPECT_EQ(csvRow({""}), "\"\"\r\n");
  EXPECT_EQ(csvRow({"", ""}), ",\r\n");
  EXPECT_EQ(csvRow({"a"}), "a\r\n");
}

class ExportTest : public test::ReportLedger {
 protected:
  void SetUp() override {
    ledger("EUR");
    project("Site", "Acme");
    project("Other", "Globex");
    terms({{"client", "Acme"}, {"human_rate", "60"}, {"agent_mode", "time"}, {"agent_rate", "100"}, {"cap", "87.5"}});
    terms({{"client", "Globex"}, {"human_rate", "50"}});
    sql("INSERT INTO model_rates VALUES ('codex', 'gpt-5.4', 125, 0, 0, 1000)");
    setting("openrouter_catalog", test::reportCatalogue);
    add({{"kind", "human"}, {"at", monday(0)}, {"project", "Site"}, {"millis", 5400000}, {"label", "=SUM(A1)"},
         {"task", "\tT"}});
    add({{"kind", "runtime"}, {"at", monday(30)}, {"project", "Site"}, {"provider", "codex"}, {"session", "s1"},
         {"millis", 3600000}, {"label", "=cmd|x"}});
    add({{"kind", "usage"}, {"at", monday(60)}, {"project", "Site"}, {"provider", "codex"}, {"model", "gpt-5.4"},
         {"input", 1000000}, {"output", 2000}});
    add({{"kind", "expense"}, {"at", monday(90)}, {"project", "Site"}, {"cents", 1234},
         {"label", "say \"hi\", ok"}, {"provider", "-x"}});
    add({{"kind", "human"}, {"at", monday(120)}, {"project", "Other"}, {"millis", 1800000}});
  }

  std::string exported(JSON params = JSON::object()) {
    params.set("start", "2025-06-01");
    params.set("end", "2025-07-01");
    return *call("export_entries", params).string();
  }
  // A record from the named fields, the others empty; values are given as written.
  static std::string record(const std::map<std::string, std::string>& named) {
    std::string line;
    for (std::size_t n = 0; n < exportFields.size(); ++n) {
      if (n > 0) line += ",";
      const auto found = named.find(std::string(exportFields[n]));
      if (found != named.end()) line += found->second;
    }
    return line + "\r\n";
  }
  static std::string header() { return csvRow({exportFields.begin(), exportFields.end()}); }
};

TEST_F(ExportTest, EntryRecordsThenInvoiceRecordsWithTheCap) {
  const std::string site =
      record({{"date", "2025-06-02"}, {"client", "Acme"}, {"project", "Site"}, {"project_kind", "billable"},
              {"task", "'\tT"}, {"type", "human"}, {"activity", "'=SUM(A1)"}, {"hours", "1.5000"},
              {"currency", "EUR"}, {"time_source", "manual"}}) +
      record({{"date", "2025-06-02"}, {"client", "Acme"}, {"project", "Site"}, {"project_kind", "billable"},
              {"type", "runtime"}, {"provider", "codex"}, {"hours", "1.0000"}, {"runtime_method", "'=cmd|x"},
              {"currency", "EUR"}}) +
      record({{"date", "2025-06-02"}, {"client", "Acme"}, {"project", "Site"}, {"project_kind", "billable"},
              {"type", "usage"}, {"provider", "codex"}, {"model", "gpt-5.4"}, {"uncached_input_tokens", "1000000"},
              {"cached_input_tokens", "0"}, {"cache_write_tokens", "0"}, {"output_tokens", "2000"}, {"currency", "EUR"}, {"estimated_token_cost", "1.270000"},
              {"openrouter_model", "openai/gpt-5.4"}, {"api_equivalent_usd", "2.53000000"}}) +
      record({{"date", "2025-06-02"}, {"client", "Acme"}, {"project", "Site"}, {"project_kind", "billable"},
              {"type", "expense"}, {"activity", "\"say \"\"hi\"\", ok\""}, {"provider", "-x"}, {"currency", "EUR"},
              {"actual_expense", "12.34"}, {"reimbursable", "no"}});
  const std::string other =
      record({{"date", "2025-06-02"}, {"client", "Globex"}, {"project", "Other"}, {"project_kind", "billable"},
              {"type", "human"}, {"hours", "0.5000"}, {"currency", "EUR"}, {"time_source", "manual"}});
  const std::string acmeInvoice =
      record({{"date", "2025-06-01"}, {"client", "Acme"}, {"project", "Site"}, {"type", "invoice"},
              {"activity", "Your time"}, {"hours", "1.5000"}, {"currency", "EUR"}, {"bill_rate", "60.00"},
              {"bill_amount", "90.00"}}) +
      record({{"date", "2025-06-01"}, {"client", "Acme"}, {"project", "Site"}, {"type", "invoice"},
              {"activity", "Agent time"}, {"hours", "1.0000"}, {"currency", "EUR"}, {"bill_rate", "100.00"},
              {"bill_amount", "100.00"}}) +
      record({{"date", "2025-06-01"}, {"client", "Acme"}, {"type", "invoice"}, {"activity", "Monthly cap on agents"},
              {"currency", "EUR"}, {"bill_amount", "-12.50"}});
  const std::string globexInvoice =
      record({{"date", "2025-06-01"}, {"client", "Globex"}, {"project", "Other"}, {"type", "invoice"},
              {"activity", "Your time"}, {"hours", "0.5000"}, {"currency", "EUR"}, {"bill_rate", "50.00"},
              {"bill_amount", "25.00"}});
  EXPECT_EQ(exported(), header() + site + other + acmeInvoice + globexInvoice);
  // Only the project's entries are billed, so the other client's invoice goes too.
  EXPECT_EQ(exported(JSON::object({{"project", "Site"}})), header() + site + acmeInvoice);
  EXPECT_EQ(exported(JSON::object({{"client", "Globex"}})), header() + other + globexInvoice);
  EXPECT_EQ(exported(JSON::object({{"client", "globex"}})), header());
}

TEST_F(ExportTest, TheHeaderNamesTheColumns) {
  const std::string text = exported();
  EXPECT_EQ(text.substr(0, text.find("\r\n")),
            "date,client,project,project_kind,task,type,activity,provider,model,hours,runtime_method,"
            "uncached_input_tokens,cached_input_tokens,cache_write_tokens,output_tokens,currency,actual_expense,"
            "estimated_token_cost,reimbursable,time_source,tag,github_repo,github_pr,openrouter_model,"
            "api_equivalent_usd,bill_rate,bill_markup,bill_amount");
}

TEST_F(ExportTest, BadParametersAreRefused) {
  EXPECT_EQ(refusal("export_entries", JSON::object({{"project", JSON::array({"Site"})}})),
            "project must be a string");
  EXPECT_EQ(refusal("export_entries", JSON::object({{"start", "2025-06-01"}})),
            "Provide both start and end dates (end is exclusive)");
}

}  // namespace
}  // namespace pendrel::Desktop
