// Composed report texts and the formats of numbers, money, days, clock times and hours in the five locales.
#include "app/ui/reports/core/report_strings.h"

#include <gtest/gtest.h>

#include <thread>

#include "app/ui/reports/core/report_number.h"

namespace pendrel {
namespace {

using namespace ReportLabels;
using Texts = std::array<std::string, 5>;

PyDecimal decimal(std::string_view text) { return *PyDecimal::fromText(text); }

const std::vector<ReportLanguage> languages = allCases<ReportLanguage>();

// Each language's result of the same call, in the order en, it, fr, es, de.
template <typename Format>
void expectEach(const Texts& expected, Format format, const std::string& currency = "EUR") {
  for (std::size_t language = 0; language < languages.size(); ++language) {
    const ReportStrings strings(languages[language], currency);
    EXPECT_EQ(format(strings), expected[language]) << name(languages[language]);
  }
}

TEST(ReportStrings, PersonNameAndTimeZone) {
  const ReportStrings strings(ReportLanguage::en, "CHF", "Mars/Olympus", " \t Ada Lovelace\n");
  EXPECT_EQ(strings.personName(), "Ada Lovelace");
  EXPECT_EQ(strings.person(), "Ada Lovelace");
  EXPECT_EQ(strings.timeZone(), TimeZone::utc());
  EXPECT_EQ(strings.locale(), "en");
  EXPECT_EQ(ReportStrings(ReportLanguage::de, "EUR", "UTC", " \u2028 ").person(), "Berater");
  ReportDocument document;
  document.header.language = ReportLanguage::fr;
  document.header.currency = "USD";
  document.header.timezone = "Europe/Paris";
  document.header.personName = " Zoé ";
  const ReportStrings fromDocument(document);
  EXPECT_EQ(fromDocument.language(), ReportLanguage::fr);
  EXPECT_EQ(fromDocument.currency(), "USD");
  EXPECT_EQ(fromDocument.timeZone().identifier(), "Europe/Paris");
  EXPECT_EQ(fromDocument.person(), "Zoé");
}

TEST(ReportStrings, TitleWhoAndSummaryLabels) {
  const ReportStrings english(ReportLanguage::en);
  ReportHeader header;
  header.title = "   ";
  EXPECT_EQ(english.title(header), "Work report");
  header.title = " March invoice \n";
  EXPECT_EQ(english.title(header), "March invoice");
  EXPECT_EQ(english.whoText({true, {"Alpha", "Beta"}}), "Consultant, Alpha, Beta");
  EXPECT_EQ(english.whoText({false, {}}), "AI agents");
  EXPECT_EQ(english.whoText({false, {"Codex"}}), "Codex");
  using ReportSummaryItems::You, ReportSummaryItems::Agents, ReportSummaryItems::Tokens, ReportSummaryItems::AiCost,
      ReportSummaryItems::Expenses, ReportSummaryItems::CapAdjustment;
  const std::pair<ReportSummaryItem, std::string> items[] = {
      {You{}, "Consultant"},
      {Agents{}, "AI agents"},
      {Tokens{5}, "Tokens used"},
      {AiCost{decimal("1")}, "API value (USD)"},
      {Expenses{decimal("1")}, "Expenses"},
      {ReportSummaryItems::Total{decimal("1")}, "Total"},
      {CapAdjustment{"Acme", decimal("500"), decimal("-20")}, "Monthly cap on agents (Acme, \u20AC500.00)"},
  };
  for (const auto& [item, label] : items) EXPECT_EQ(english.summaryLabel(item, false), label);
  EXPECT_EQ(english.summaryLabel(CapAdjustment{"Acme", decimal("500"), decimal("-20")}, true),
            "Monthly cap on agents (\u20AC500.00)");
  EXPECT_EQ(english.capLabel("", std::nullopt), "Monthly cap on agents");
  EXPECT_EQ(english.capLabel("Acme", std::nullopt), "Monthly cap on agents (Acme)");
  EXPECT_EQ(ReportStrings(ReportLanguage::de).capLabel("", decimal("500")),
            "Monatliche Obergrenze f\u00FCr Agenten (500,00\u00A0\u20AC)");
  EXPECT_EQ(english.sectionTitle(ReportSectionKind::you), "Work hours");
  EXPECT_EQ(english.columnTitle(ReportColumn::timeRange), "Time");
  EXPECT_EQ(english.columnTitle(ReportColumn::model), "Models");
  EXPECT_EQ(ReportStrings(ReportLanguage::it).columnTitle(ReportColumn::tokens), "Token");
}

TEST(ReportStrings, LabelTexts) {
  const ReportStrings english(ReportLanguage::en);
  struct Case {
    ReportLabel label;
    ReportLabelText text;
    std::string line;
  };
  const Case cases[] = {
      {Project{"Web"}, {"Web", std::nullopt}, "Web"},
      {Task{"Web", "Login"}, {"Login", "Web"}, "Web \u00B7 Login"},
      {Task{std::nullopt, std::nullopt}, {"No task", std::nullopt}, "No task"},
      {Day{"2024-03-04"}, {"Mon, Mar 4, 2024", std::nullopt}, "Mon, Mar 4, 2024"},
      {Day{"someday"}, {"someday", std::nullopt}, "someday"},
      {Who{{true, {"Codex"}}}, {"Consultant, Codex", std::nullopt}, "Consultant, Codex"},
      {Entry{"Fix login", "Web", "Fix login"}, {"Fix login", "Web"}, "Fix login (Web)"},
      {Entry{" Fix login\n", "Web", "Auth"}, {"Fix login", "Web \u00B7 Auth"}, "Fix login (Web \u00B7 Auth)"},
      {Entry{"Fix", std::nullopt, std::nullopt}, {"Fix", std::nullopt}, "Fix"},
      {Entry{" ", "Web", std::nullopt}, {"No description", "Web"}, "No description (Web)"},
      {Entry{"", "Web", "Auth"}, {"Auth", "Web"}, "Auth (Web)"},
      {AgentSession{"Web", std::nullopt}, {"Agent session", "Web"}, "Agent session (Web)"},
      {AgentSession{std::nullopt, "Auth"}, {"Auth", std::nullopt}, "Auth"},
      {Subtotal{}, {"Subtotal", std::nullopt}, "Subtotal"},
      {Total{}, {"Total", std::nullopt}, "Total"},
  };
  for (const Case& item : cases) {
    EXPECT_EQ(english.text(item.label), item.text) << item.line;
    EXPECT_EQ(english.singleLine(item.label), item.line);
  }
  EXPECT_EQ(ReportStrings(ReportLanguage::fr).singleLine(Task{"Web", std::nullopt}), "Web \u00B7 Sans t\u00E2che");
}

TEST(ReportStrings, MoneyInEachLocale) {
  expectEach({"\u20AC1,234.50", "1.234,50\u00A0\u20AC", "1\u202F234,50\u00A0\u20AC", "1234,50\u00A0\u20AC",
              "1.234,50\u00A0\u20AC"},
             [](const ReportStrings& s) { return s.formatMoney(decimal("1234.5")); });
  expectEach({"-\u20AC120.00", "-120,00\u00A0\u20AC", "-120,00\u00A0\u20AC", "-120,00\u00A0\u20AC", "-120,00\u00A0\u20AC"},
             [](const ReportStrings& s) { return s.formatMoney(decimal("-120")); });
  expectEach({"$0.12", "0,12\u00A0USD", "0,12\u00A0$US", "0,12\u00A0US$", "0,12\u00A0$"},
             [](const ReportStrings& s) { return s.formatUSD(decimal("0.1234")); });
  // Half to even, as ICU rounds money; the CSV's plain numbers round ties away from zero.
  const ReportStrings english(ReportLanguage::en);
  EXPECT_EQ(english.formatMoney(decimal("1.225")), "\u20AC1.22");
  EXPECT_EQ(english.formatMoney(decimal("1.235")), "\u20AC1.24");
  EXPECT_EQ(english.formatMoney(decimal("12345678901234567890.01")), "\u20AC12,345,678,901,234,567,890.01");
  EXPECT_EQ(ReportStrings(ReportLanguage::en, "JPY").formatMoney(decimal("1234.5")), "\u00A51,234");
  EXPECT_EQ(ReportStrings(ReportLanguage::en, "EURO").formatMoney(decimal("5")), "5.00 EURO");
}

TEST(ReportStrings, CountsAndCompactCounts) {
  expectEach({"12,345", "12.345", "12\u202F345", "12.345", "12.345"},
             [](const ReportStrings& s) { return s.formatTokens(12345); });
  expectEach({"1,234", "1.234", "1\u202F234", "1234", "1.234"}, [](const ReportStrings& s) { return s.formatTokens(1234); });
  expectEach({"999", "999", "999", "999", "999"}, [](const ReportStrings& s) { return s.formatCompactTokens(999); });
  expectEach({"-999", "-999", "-999", "-999", "-999"}, [](const ReportStrings& s) { return s.formatCompactTokens(-999); });
  expectEach({"1.00K", "1000", "1,00\u00A0k", "1,00\u00A0mil", "1000"},
             [](const ReportStrings& s) { return s.formatCompactTokens(1000); });
  expectEach({"1.23K", "1230", "1,23\u00A0k", "1,23\u00A0mil", "1230"},
             [](const ReportStrings& s) { return s.formatCompactTokens(1234); });
  expectEach({"1.23M", "1,23\u00A0Mln", "1,23\u00A0M", "1,23\u00A0M", "1,23\u00A0Mio."},
             [](const ReportStrings& s) { return s.formatCompactTokens(1234567); });
  EXPECT_EQ(ReportStrings(ReportLanguage::en).formatCompactTokens(-1234), "-1.23K");
}

TEST(ReportStrings, DaysAndPeriods) {
  expectEach({"Mar 4, 2024", "4 mar 2024", "4 mars 2024", "4 mar 2024", "4. M\u00E4rz 2024"},
             [](const ReportStrings& s) { return s.formatDate("2024-03-04"); });
  expectEach({"Mon, Mar 4, 2024", "lun 4 mar 2024", "lun. 4 mars 2024", "lun, 4 mar 2024", "Mo., 4. M\u00E4rz 2024"},
             [](const ReportStrings& s) { return s.formatDay("2024-03-04"); });
  const ReportStrings english(ReportLanguage::en, "EUR", "Pacific/Kiritimati");
  EXPECT_EQ(english.formatDate("2024-2-30"), "Mar 1, 2024");
  EXPECT_EQ(english.formatDate("2024-13-01"), "2024-13-01");
  EXPECT_EQ(english.formatDay("x"), "x");
  EXPECT_EQ(english.formatPeriod("2024-03-04", "2024-03-04"), "Mar 4, 2024");
  EXPECT_EQ(english.formatPeriod("2024-03-01", "2024-03-31"), "Mar 1, 2024 \u2013 Mar 31, 2024");
  EXPECT_EQ(english.formatPeriod("2024-03-01", "later"), "Mar 1, 2024 \u2013 later");
  // 23:30 UTC on 31 March is already 1 April in the report's zone (UTC+14).
  EXPECT_EQ(english.formatGeneratedDate(1'711'927'800'000), "Apr 1, 2024");
  EXPECT_EQ(english.generated(1'711'927'800'000), "Generated on Apr 1, 2024");
  EXPECT_EQ(ReportStrings(ReportLanguage::de).generated(1'711'927'800'000), "Erstellt am 31. M\u00E4rz 2024");
}

TEST(ReportStrings, ClockTimesInTheReportsZone) {
  const ReportStrings rome(ReportLanguage::en, "EUR", "Europe/Rome");
  const std::int64_t nineUtc = 1'709'542'800'000;  // 2024-03-04T09:00:00Z
  EXPECT_EQ(rome.formatTime(nineUtc), "10:00");
  EXPECT_EQ(rome.formatTime(nineUtc + 59'999), "10:00");
  EXPECT_EQ(rome.formatTime(nineUtc + 14 * 3'600'000 + 5 * 60'000), "00:05");
  EXPECT_EQ(rome.formatTimeRange(std::nullopt, nineUtc), "");
  EXPECT_EQ(rome.formatTimeRange(nineUtc, std::nullopt), "10:00");
  EXPECT_EQ(rome.formatTimeRange(nineUtc, nineUtc + 5'400'000), "10:00\u201311:30");
}

TEST(ReportStrings, HoursInBothStyles) {
  const ReportStrings english(ReportLanguage::en);
  const ReportStrings german(ReportLanguage::de);
  using Style = ReportHoursFormat;
  EXPECT_EQ(english.formatClock(0), "0h 00m");
  EXPECT_EQ(english.formatClock(65), "1h 05m");
  EXPECT_EQ(english.formatClock(6000), "100h 00m");
  EXPECT_EQ(english.formatClock(-5), "0h 00m");
  EXPECT_EQ(english.formatHours(29'999, Style::clock), "0h 00m");
  EXPECT_EQ(english.formatHours(30'000, Style::clock), "0h 01m");
  EXPECT_EQ(english.formatHours(-600'000, Style::clock), "0h 00m");
  EXPECT_EQ(english.formatHours(std::numeric_limits<std::int64_t>::max(), Style::clock), "2562047788015h 13m");
  EXPECT_EQ(english.formatHours(5'400'000, Style::decimal), "1.50");
  EXPECT_EQ(english.formatHours(17'999, Style::decimal), "0.00");
  EXPECT_EQ(english.formatHours(18'000, Style::decimal), "0.01");
  EXPECT_EQ(english.formatHours(-18'000, Style::decimal), "-0.01");
  EXPECT_EQ(english.formatHours(3'600'000'000, Style::decimal), "1,000.00");
  EXPECT_EQ(german.formatHours(3'600'000'000, Style::decimal), "1.000,00");
  EXPECT_EQ(german.formatHoursWithUnit(5'400'000, Style::decimal), "1,50 h");
  EXPECT_EQ(german.formatHoursWithUnit(5'400'000, Style::clock), "1h 30m");
  const ReportShownHours shown{decimal("1.5"), 95};
  EXPECT_EQ(english.formatShown(shown, Style::decimal), "1.50");
  EXPECT_EQ(english.formatShown(shown, Style::clock), "1h 35m");
  EXPECT_EQ(german.formatShownWithUnit(shown, Style::decimal), "1,50 h");
  EXPECT_EQ(german.formatShownWithUnit(shown, Style::clock), "1h 35m");
  ReportLine line;
  EXPECT_EQ(english.formatLineHours(line, Style::decimal), "\u2014");
  line.displayHours = decimal("0.34");
  EXPECT_EQ(english.formatLineHours(line, Style::clock), "\u2014");
  line.displayMinutes = 20;
  EXPECT_EQ(english.formatLineHours(line, Style::decimal), "0.34");
  EXPECT_EQ(english.formatLineHours(line, Style::clock), "0h 20m");
  line.displayHours.reset();
  EXPECT_EQ(english.formatLineHours(line, Style::decimal), "\u2014");
}

// Copies share one set of formatters, which background renderings use at once.
TEST(ReportStrings, CopiesFormatFromManyThreadsAtOnce) {
  const ReportStrings french(ReportLanguage::fr, "EUR", "Europe/Paris");
  const auto texts = [](const ReportStrings& strings) {
    std::string out;
    for (int i = 0; i < 200; ++i) {
      out += strings.formatMoney(PyDecimal(i * 1001)) + strings.formatCompactTokens(i * 12345) +
             strings.formatDay("2024-03-04") + strings.formatGeneratedDate(1'711'927'800'000 + i) +
             strings.formatHours(i * 60'000, ReportHoursFormat::decimal);
    }
    return out;
  };
  const std::string expected = texts(french);
  std::vector<std::string> results(4);
  std::vector<std::thread> threads;
  for (std::string& result : results) {
    threads.emplace_back([&result, copy = french, &texts] { result = texts(copy); });
  }
  for (std::thread& thread : threads) thread.join();
  for (const std::string& result : results) EXPECT_EQ(result, expected);
}

TEST(ReportNumber, RoundingTiesAwayFromZero) {
  EXPECT_EQ(ReportNumber::rounded(decimal("2.345"), 2), decimal("2.35"));
  EXPECT_EQ(ReportNumber::rounded(decimal("-2.345"), 2), decimal("-2.35"));
  EXPECT_EQ(ReportNumber::rounded(decimal("2.344"), 2), decimal("2.34"));
  EXPECT_EQ(ReportNumber::hours(5'400'000), decimal("1.5"));
  EXPECT_EQ(ReportNumber::hours(17'999), decimal("0"));
  EXPECT_EQ(ReportNumber::hours(18'000), decimal("0.01"));
  EXPECT_EQ(ReportNumber::hours(-18'000), decimal("-0.01"));
  EXPECT_EQ(ReportNumber::hours(std::numeric_limits<std::int64_t>::min()).plain(), "-2562047788015.22");
}

TEST(ReportNumber, PlainText) {
  struct Case {
    std::string value;
    std::int64_t places;
    bool comma;
    std::string text;
  };
  const Case cases[] = {
      {"2.005", 2, false, "2.01"},     {"-0.004", 2, false, "0.00"},   {"-1.5", 2, true, "-1,50"},
      {"0.125", 6, false, "0.125000"}, {"1234.5", 2, false, "1234.50"}, {"1234.5", 2, true, "1234,50"},
      {"7", 2, false, "7.00"},         {"7.6", 0, false, "8"},          {"-0.4", 0, false, "0"},
      {"1E+3", 2, false, "1000.00"},   {"0.0000001", 6, false, "0.000000"}, {"1.234567", 6, false, "1.234567"},
      {"-120.00", 2, false, "-120.00"}, {"1250", -2, false, "1300"},
  };
  for (const Case& item : cases) {
    EXPECT_EQ(ReportNumber::plain(decimal(item.value), item.places, item.comma), item.text) << item.value;
  }
}

}  // namespace
}  // namespace pendrel
