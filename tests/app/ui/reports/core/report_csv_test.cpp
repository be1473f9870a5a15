// The CSV files pinned byte for byte on a four-row month, with the quoting and formula-guard rules.
#include "app/ui/reports/core/report_csv.h"

#include <gtest/gtest.h>

#include "tests/app/ui/reports/core/report_row_fixture.h"

namespace pendrel {
namespace {

using test::decimal;

// Two rows of the user's work (one described "=SUM(A1)"), one Codex usage
// row and a reimbursable expense, March 2024 in Europe/Rome.
const ReportData month = ReportData::decode(R"json({
 "start":"2024-03-01","end_exclusive":"2024-04-01","timezone":"Europe/Rome","currency":"EUR",
 "usd_exchange_rate":"0.92","needs_exchange_rate":false,"missing_human_rate":false,"client":"Acme","projects":null,
 "rows":[
 {"id":"you:2024-03-04:e1","who":"you","date":"2024-03-04","started_at":1709546400000,"ended_at":1709551800000,
  "client":"Acme","project":"Web","project_kind":"billable","task":"Login","description":"Fix login",
  "millis":5400000,"billed_millis":5400000,"rate":"80.00","time_amount":"120.00","amount":"120.00","reimbursable":false},
 {"id":"you:2024-03-05:e2","who":"you","date":"2024-03-05","started_at":1709629200000,"ended_at":1709631000000,
  "client":"Acme","project":"Web","project_kind":"billable","task":"Login","description":"=SUM(A1)",
  "millis":1800000,"billed_millis":1800000,"rate":"80.00","time_amount":"40.00","amount":"40.00"},
 {"id":"agent:2024-03-04:e3","who":"agent","date":"2024-03-04","started_at":1709553600000,"ended_at":1709557200000,
  "client":"Acme","project":"Web","project_kind":"billable","task":"Login","description":"","provider":"codex",
  "models":["gpt-5"],"millis":3600000,"billed_millis":3600000,
  "tokens":{"input":1000000,"cached":0,"cache_write":0,"output":200000},"api_usd":"1.234567","agent_mode":"usage",
  "usage_amount":"1.15","amount":"1.15"},
 {"id":"expense:e4","who":"expense","date":"2024-03-06","started_at":1709719200000,"ended_at":1709719200000,
  "client":"Acme","project":"Web","project_kind":"billable","description":"Hosting","amount":"25.00","reimbursable":true}],
 "adjustments":[],"billing":{}})json");

std::string codexName(std::string_view id) { return id == "codex" ? "Codex" : std::string(id); }

std::string reportFile(const std::string& options) {
  const ReportOptions chosen = ReportOptions::decode(options);
  const ReportDocument document = ReportBuilder::build(month, chosen, 1711929600000, codexName);
  return ReportCSV::report(document, ReportStrings(document), chosen.csvSeparator);
}

const std::string englishTitles =
    "\xEF\xBB\xBFSection,Group,Date,Start,End,Description,Who,Hours,Rate,Time amount,Usage amount,Amount,Currency,"
    "Tokens,API value (USD),Models\r\n";

TEST(ReportCSV, EnglishTasksByProjectWithCommas) {
  EXPECT_EQ(reportFile(R"({"columns":["hours","rate","amount","tokens","aiCost","model"],"personName":"Ada",
                           "detail":"task","groupBy":"project"})"),
            englishTitles +
                "Work,Web,,,,Login,Ada,2.00,80.00,160.00,,160.00,EUR,,,\r\n"
                "Work,Web,2024-03-04,,,Login,Codex,1.00,,,1.15,1.15,EUR,1200000,1.23,gpt-5\r\n"
                "Expenses,,2024-03-06,,,Hosting (Web),,,,,,25.00,EUR,,,\r\n");
}

TEST(ReportCSV, GermanWithSemicolonsAndDecimalCommas) {
  EXPECT_EQ(reportFile(R"({"columns":["hours","rate","amount","aiCost"],"detail":"task","groupBy":"project",
                           "language":"de","csvSeparator":"semicolon"})"),
            "\xEF\xBB\xBF"
            "Abschnitt;Gruppe;Datum;Beginn;Ende;Beschreibung;Wer;Stunden;Satz;Betrag Zeit;Betrag Nutzung;Betrag;"
            "W\xC3\xA4hrung;Tokens;API-Wert (USD);Modelle\r\n"
            "Arbeit;Web;;;;Login;Berater;2,00;80,00;160,00;;160,00;EUR;;;\r\n"
            "Arbeit;Web;2024-03-04;;;Login;Codex;1,00;;;1,15;1,15;EUR;;1,23;\r\n"
            "Ausgaben;;2024-03-06;;;Hosting (Web);;;;;;25,00;EUR;;;\r\n");
}

TEST(ReportCSV, TotalsDetailWritesTheSummaryRows) {
  EXPECT_EQ(reportFile(R"({"columns":["hours","amount"],"detail":"totals"})"),
            englishTitles +
                "Work hours,,,,,Work hours,Consultant,2.00,,,,160.00,EUR,,,\r\n"
                "AI agents,,,,,AI agents,AI agents,1.00,,,,1.15,EUR,,,\r\n"
                "Expenses,,,,,Expenses,,,,,,25.00,EUR,,,\r\n");
}

TEST(ReportCSV, EntriesWithTimeRangeAndDecimalHoursInClockFormat) {
  EXPECT_EQ(reportFile(R"({"columns":["timeRange","hours","rate","amount","tokens","aiCost","model"],
                           "personName":"Ada","detail":"entry","groupBy":"none","hoursFormat":"clock"})"),
            englishTitles +
                "Work,,2024-03-04,11:00,12:30,Fix login (Web \xC2\xB7 Login),Ada,1.50,80.00,120.00,,120.00,EUR,,,\r\n"
                "Work,,2024-03-04,13:00,14:00,Login (Web),Codex,1.00,,,1.15,1.15,EUR,1200000,1.23,gpt-5\r\n"
                "Work,,2024-03-05,10:00,10:30,'=SUM(A1) (Web \xC2\xB7 Login),Ada,0.50,80.00,40.00,,40.00,EUR,,,\r\n"
                "Expenses,,2024-03-06,,,Hosting (Web),,,,,,25.00,EUR,,,\r\n");
}

TEST(ReportCSV, WithoutMoneyCurrencyAndAmountsStayEmpty) {
  EXPECT_EQ(reportFile(R"({"columns":["hours"],"personName":"Ada","detail":"project","groupBy":"none"})"),
            englishTitles +
                "Work,,,,,Web,Ada,2.00,,,,,,,,\r\n"
                "Work,,2024-03-04,,,Web,Codex,1.00,,,,,,,,\r\n");
}

TEST(ReportCSV, RawRowsEveryColumnInBothSeparators) {
  const std::string titles =
      "id,who,date,started_at,ended_at,client,project,project_kind,task,tags,description,provider,models,thread,"
      "millis,billed_millis,input_tokens,cached_tokens,cache_write_tokens,output_tokens,api_usd,"
      "tokens_without_api_price,agent_mode,rate,time_amount,usage_amount,amount,reimbursable,currency\r\n";
  EXPECT_EQ(ReportCSV::raw(month, ReportCSVSeparator::comma),
            "\xEF\xBB\xBF" + titles +
                "you:2024-03-04:e1,you,2024-03-04,1709546400000,1709551800000,Acme,Web,billable,Login,,Fix login,,,,"
                "5400000,5400000,0,0,0,0,,0,,80.00,120.00,,120.00,false,EUR\r\n"
                "you:2024-03-05:e2,you,2024-03-05,1709629200000,1709631000000,Acme,Web,billable,Login,,'=SUM(A1),,,,"
                "1800000,1800000,0,0,0,0,,0,,80.00,40.00,,40.00,false,EUR\r\n"
                "agent:2024-03-04:e3,agent,2024-03-04,1709553600000,1709557200000,Acme,Web,billable,Login,,,codex,"
                "gpt-5,,3600000,3600000,1000000,0,0,200000,1.234567,0,usage,,,1.15,1.15,false,EUR\r\n"
                "expense:e4,expense,2024-03-06,1709719200000,1709719200000,Acme,Web,billable,,,Hosting,,,,0,0,0,0,0,"
                "0,,0,,,,,25.00,true,EUR\r\n");
  ReportData tagged = month;
  tagged.rows.resize(1);
  tagged.rows[0].tags = {"a", "b"};
  tagged.rows[0].apiUsd = decimal("0.1234565");
  tagged.rows[0].rate.reset();
  EXPECT_EQ(ReportCSV::raw(tagged, ReportCSVSeparator::semicolon),
            "\xEF\xBB\xBF" + std::string("id;who;date;started_at;ended_at;client;project;project_kind;task;tags;") +
                "description;provider;models;thread;millis;billed_millis;input_tokens;cached_tokens;"
                "cache_write_tokens;output_tokens;api_usd;tokens_without_api_price;agent_mode;rate;time_amount;"
                "usage_amount;amount;reimbursable;currency\r\n"
                "you:2024-03-04:e1;you;2024-03-04;1709546400000;1709551800000;Acme;Web;billable;Login;a, b;Fix login;"
                ";;;5400000;5400000;0;0;0;0;0,123457;0;;;120,00;;120,00;false;EUR\r\n");
}

TEST(ReportCSV, FormulaGuard) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"=SUM(A1)", "'=SUM(A1)"}, {" -x", "' -x"},  {"\tplain", "'\tplain"}, {"\nx", "'\nx"},
      {"@a", "'@a"},             {"+1", "'+1"},    {"\xC2\xA0=x", "'\xC2\xA0=x"}, {"a-b", "a-b"},
      {"", ""},                  {"  ", "  "},     {"x=1", "x=1"},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(ReportCSV::spreadsheetText(text), expected) << text;
}

TEST(ReportCSV, QuotingFollowsTheFilesSeparator) {
  EXPECT_EQ(ReportCSV::quoted("a,b", ","), "\"a,b\"");
  EXPECT_EQ(ReportCSV::quoted("a,b", ";"), "a,b");
  EXPECT_EQ(ReportCSV::quoted("say \"hi\"", ";"), "\"say \"\"hi\"\"\"");
  EXPECT_EQ(ReportCSV::quoted("\n", ","), "\"\n\"");
  EXPECT_EQ(ReportCSV::quoted(" a ", ","), " a ");
  EXPECT_EQ(ReportCSV::encode({}, ReportCSVSeparator::comma), "\xEF\xBB\xBF\r\n");
  EXPECT_EQ(ReportCSV::encode({{ReportCSV::spreadsheetText("=a,b"), "-120.00"}}, ReportCSVSeparator::comma),
            "\xEF\xBB\xBF\"'=a,b\",-120.00\r\n");
}

TEST(ReportCSV, CapRowsAndUnguardedNegativeAmounts) {
  ReportData capped = month;
  capped.client.reset();
  capped.adjustments = {ReportAdjustment{"=Acme", "monthly_cap", decimal("500"), decimal("-120.00")}};
  ReportOptions chosen;
  chosen.detail = ReportDetail::totals;
  chosen.columns = {ReportOptionalColumn::amount};
  const ReportDocument document = ReportBuilder::build(capped, chosen, 0);
  EXPECT_EQ(ReportCSV::report(document, ReportStrings(document), ReportCSVSeparator::comma),
            englishTitles +
                "Work hours,,,,,Work hours,Consultant,,,,,160.00,EUR,,,\r\n"
                "AI agents,,,,,AI agents,AI agents,,,,,1.15,EUR,,,\r\n"
                "Monthly cap on agents,'=Acme,,,,\"Monthly cap on agents (=Acme, \xE2\x82\xAC" "500.00)\",,,,,,-120.00,"
                "EUR,,,\r\n"
                "Expenses,,,,,Expenses,,,,,,25.00,EUR,,,\r\n");
}

TEST(ReportCSV, AnEmptyDocumentIsTheTitleRowAlone) {
  ReportDocument document;
  EXPECT_EQ(ReportCSV::report(document, ReportStrings(document), ReportCSVSeparator::comma), englishTitles);
}

}  // namespace
}  // namespace pendrel
