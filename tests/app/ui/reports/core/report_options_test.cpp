// Report options: defaults, the stored form written whole and read key by key, the enumerations and the language choice.
#include "app/ui/reports/core/report_options.h"

#include <gtest/gtest.h>

#include "app/model/core/decoding.h"

namespace pendrel {
namespace {

using Column = ReportOptionalColumn;

TEST(ReportOptions, DefaultsAndTheirStoredForm) {
  const ReportOptions options;
  EXPECT_EQ(options.toJSON().compactText(),
            R"({"range":{"lastMonth":{}},"who":"both","billableOnly":true,"expenses":"reimbursable","detail":"task",)"
            R"("groupBy":"project","separateAgents":false,"columns":["hours","rate","amount"],"hoursFormat":"decimal",)"
            R"("title":"","personName":"","from":"","reference":"","note":"","language":"en","paper":"a4",)"
            R"("orientation":"portrait","csvSeparator":"comma"})");
  EXPECT_EQ(ReportOptions::decode("{}"), options);
  EXPECT_EQ(ReportOptions::decode(options.toJSON().compactText()), options);
}

TEST(ReportOptions, EveryMemberRoundTrips) {
  ReportOptions options;
  options.range = ReportRange::custom("2024-02-10", "2024-02-29");
  options.who = ReportWho::agents;
  options.billableOnly = false;
  options.expenses = ReportExpenses::all;
  options.detail = ReportDetail::entry;
  options.groupBy = ReportGroupBy::who;
  options.separateAgents = true;
  options.columns = {Column::model, Column::timeRange, Column::aiCost};
  options.hoursFormat = ReportHoursFormat::clock;
  options.title = "Title";
  options.personName = "Ada";
  options.from = "Street 1\nTown";
  options.reference = "INV-1";
  options.note = "Thanks";
  options.language = ReportLanguage::de;
  options.paper = ReportPaper::letter;
  options.orientation = ReportOrientation::landscape;
  options.csvSeparator = ReportCSVSeparator::semicolon;
  const JSON stored = options.toJSON();
  EXPECT_EQ(stored["columns"].compactText(), R"(["timeRange","aiCost","model"])");
  EXPECT_EQ(ReportOptions::decode(stored.compactText()), options);
}

TEST(ReportOptions, EachBadKeyKeepsItsDefault) {
  const ReportOptions defaults;
  struct Case {
    std::string stored;
    ReportOptions expected;
  };
  ReportOptions german;
  german.language = ReportLanguage::de;
  ReportOptions onlyHours;
  onlyHours.columns = {Column::hours};
  ReportOptions noColumns;
  noColumns.columns = {};
  const Case cases[] = {
      {R"({"language":"de"})", german},
      {R"({"language":"pt"})", defaults},
      {R"({"language":"DE"})", defaults},
      {R"({"columns":["hours","hours","bogus"]})", onlyHours},
      {R"({"columns":[]})", noColumns},
      {R"({"columns":["hours",5]})", defaults},
      {R"({"columns":"hours"})", defaults},
      {R"({"billableOnly":"yes"})", defaults},
      {R"({"title":5})", defaults},
      {R"({"title":null})", defaults},
      {R"({"range":{"thisMonth":{},"lastMonth":{}}})", defaults},
      {R"({"range":{"custom":{"start":"a"}}})", defaults},
      {R"({"range":"thisMonth"})", defaults},
      {R"({"paper":"A4","detail":1.5,"who":["you"],"csvSeparator":{}})", defaults},
  };
  for (const Case& item : cases) EXPECT_EQ(ReportOptions::decode(item.stored), item.expected) << item.stored;
  EXPECT_FALSE(ReportOptions::decode(R"({"columns":[]})").showsMoney());
  ReportOptions thisWeek;
  thisWeek.range = ReportRange{ReportRange::Kind::thisWeek};
  EXPECT_EQ(ReportOptions::decode(R"({"range":{"thisWeek":{},"x":1}})"), thisWeek);
}

TEST(ReportOptions, OnlyAnObjectDecodes) {
  for (const char* stored : {"[]", "5", "1.5", R"("x")", "null", "{"}) {
    EXPECT_THROW(ReportOptions::decode(stored), DecodingError) << stored;
  }
}

TEST(ReportOptions, MoneyNeedsTheRateOrTheAmount) {
  const std::pair<std::set<Column>, bool> cases[] = {
      {{Column::hours}, false},
      {{Column::amount}, true},
      {{Column::rate, Column::tokens}, true},
      {{Column::tokens, Column::aiCost, Column::model}, false},
      {{}, false},
  };
  for (const auto& [columns, money] : cases) {
    ReportOptions options;
    options.columns = columns;
    EXPECT_EQ(options.showsMoney(), money);
  }
}

TEST(ReportOptions, PreferredLanguage) {
  using Codes = std::vector<std::string>;
  const std::pair<Codes, ReportLanguage> cases[] = {
      {{"pt-BR", "de-CH", "en"}, ReportLanguage::de},
      {{"PT", "ES-mx"}, ReportLanguage::es},
      {{}, ReportLanguage::en},
      {{"d"}, ReportLanguage::en},
      {{"english"}, ReportLanguage::en},
      {{"fr_FR.UTF-8"}, ReportLanguage::fr},
      {{"C", "It"}, ReportLanguage::it},
  };
  for (const auto& [codes, language] : cases) EXPECT_EQ(preferred(codes), language);
}

TEST(ReportOptions, StoredNamesMatchExactly) {
  EXPECT_EQ(fromName<ReportPaper>("A4"), std::nullopt);
  EXPECT_EQ(fromName<ReportPaper>("a4"), ReportPaper::a4);
  EXPECT_EQ(fromName<ReportOptionalColumn>("aiCost"), Column::aiCost);
  EXPECT_EQ(fromName<ReportOptionalColumn>("aicost"), std::nullopt);
  EXPECT_EQ(name(ReportGroupBy::who), "who");
  EXPECT_EQ(allCases<Column>(), (std::vector<Column>{Column::timeRange, Column::hours, Column::rate, Column::amount,
                                                    Column::tokens, Column::aiCost, Column::model}));
  EXPECT_EQ(allCases<ReportLanguage>().size(), 5u);
  EXPECT_EQ(character(ReportCSVSeparator::comma), ",");
  EXPECT_EQ(character(ReportCSVSeparator::semicolon), ";");
  EXPECT_FALSE(usesDecimalComma(ReportCSVSeparator::comma));
  EXPECT_TRUE(usesDecimalComma(ReportCSVSeparator::semicolon));
}

}  // namespace
}  // namespace pendrel
