// ReportStrings: every word of a report in one of five languages, and how it writes numbers, money, days and hours.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "app/ui/reports/core/report_document.h"
#include "core/engine/base/decimal.h"
#include "core/engine/base/time_zones.h"

namespace pendrel {

// A label as a main text and an optional second text.
struct ReportLabelText {
  std::string primary;
  std::optional<std::string> secondary;
  friend bool operator==(const ReportLabelText&, const ReportLabelText&) = default;
};

// Made once per rendering or export; its formatters are built with it, in
// the fixed locale of the language ("en", "it", "fr", "es", "de", never the
// user's), and copies share them. Immutable, so any thread may use it.
class ReportStrings {
 public:
  // An identifier that names no zone gives UTC; the person name is trimmed
  // of blanks and line breaks.
  explicit ReportStrings(ReportLanguage language, std::string currency = "EUR", std::string_view timezone = "UTC",
                         std::string_view personName = "");
  // The language, currency, zone and person name of the document's header.
  explicit ReportStrings(const ReportDocument& document);

  ReportLanguage language() const { return language_; }
  const std::string& currency() const { return currency_; }
  const TimeZone& timeZone() const { return timeZone_; }
  // The ICU locale name: the language's stored name.
  std::string_view locale() const { return name(language_); }
  const std::string& personName() const { return personName_; }

  // The fixed texts.
  std::string_view defaultTitle() const;
  std::string_view period() const;
  std::string_view from() const;
  std::string_view client() const;
  std::string_view projects() const;
  std::string_view reference() const;
  std::string_view note() const;
  std::string_view summary() const;
  std::string_view noEntries() const;
  std::string_view sectionWork() const;
  std::string_view sectionYou() const;
  std::string_view sectionAgents() const;
  std::string_view sectionExpenses() const;
  std::string_view consultant() const;
  std::string_view noTask() const;
  std::string_view noDescription() const;
  std::string_view agentSession() const;
  std::string_view subtotal() const;
  std::string_view total() const;
  std::string_view columnDate() const;
  std::string_view columnTime() const;
  std::string_view columnStart() const;
  std::string_view columnEnd() const;
  std::string_view columnDescription() const;
  std::string_view columnWho() const;
  std::string_view columnModels() const;
  std::string_view columnTokens() const;
  std::string_view columnAPIValue() const;
  std::string_view columnHours() const;
  std::string_view columnRate() const;
  std::string_view columnTimeAmount() const;
  std::string_view columnUsageAmount() const;
  std::string_view csvTimeAmount() const;
  std::string_view csvUsageAmount() const;
  std::string_view columnAmount() const;
  std::string_view columnSection() const;
  std::string_view columnGroup() const;
  std::string_view columnCurrency() const;
  std::string_view summaryTokens() const;
  std::string_view monthlyCap() const;
  // The same texts as sectionAgents.
  std::string_view agents() const { return sectionAgents(); }
  // The person name, or consultant when it is empty.
  std::string person() const;

  // Composed texts.
  // "Generated on " and the date the instant (Unix milliseconds) falls on in the zone.
  std::string generated(std::int64_t date) const;
  // Page and count in plain digits, without grouping.
  std::string pageLabel(std::int64_t page, std::int64_t count) const;
  // The title, a blank, and the continuation mark.
  std::string continued(std::string_view title) const;
  std::string_view sectionTotal(ReportSectionKind kind) const;
  // The warning's text; a token count is grouped as the language writes it.
  std::string warning(const ReportWarning& warning) const;
  // The header's title trimmed, or defaultTitle when that leaves nothing.
  std::string title(const ReportHeader& header) const;
  std::string_view sectionTitle(ReportSectionKind kind) const;
  std::string_view columnTitle(ReportColumn column) const;
  // With singleClient a cap adjustment leaves its client out.
  std::string summaryLabel(const ReportSummaryItem& item, bool singleClient) const;
  // monthlyCap, then the client (when not empty) and the cap in money in parentheses.
  std::string capLabel(std::string_view client, const std::optional<PyDecimal>& monthlyCap) const;
  // The person when `you`, then the agents, joined by ", "; sectionAgents for nobody.
  std::string whoText(const ReportWhoValue& who) const;
  ReportLabelText text(const ReportLabel& label) const;
  // A task label as "project · task", any other as "primary (secondary)".
  std::string singleLine(const ReportLabel& label) const;

  // Formats, all in the language's locale.
  // Money in the report's currency, with ICU's half-even rounding to the currency's decimals.
  std::string formatMoney(const PyDecimal& amount) const;
  std::string formatUSD(const PyDecimal& amount) const;
  // The locale's integer, grouped.
  std::string formatTokens(std::int64_t count) const;
  // The integer up to 999 either way; beyond, the locale's short compact form with three significant digits.
  std::string formatCompactTokens(std::int64_t count) const;
  // Clock style: to the nearest minute (a half rounds up), as formatClock;
  // decimal style: hours to two places, ties away from zero, negatives kept.
  std::string formatHours(std::int64_t millis, ReportHoursFormat style) const;
  // formatHours and " h" in decimal style.
  std::string formatHoursWithUnit(std::int64_t millis, ReportHoursFormat style) const;
  // "1h 05m"; below zero counts as zero.
  std::string formatClock(std::int64_t minutes) const;
  std::string formatShown(const ReportShownHours& shown, ReportHoursFormat style) const;
  std::string formatShownWithUnit(const ReportShownHours& shown, ReportHoursFormat style) const;
  // "—" when the line has no shown hours or minutes.
  std::string formatLineHours(const ReportLine& line, ReportHoursFormat style) const;
  // Day, abbreviated month and year of a day string; the string itself when it is no usable day.
  std::string formatDate(std::string_view day) const;
  // The same with the abbreviated weekday.
  std::string formatDay(std::string_view day) const;
  // One date for one day, else both dates joined by " – ".
  std::string formatPeriod(std::string_view start, std::string_view end) const;
  // Day, abbreviated month and year of the instant in the zone.
  std::string formatGeneratedDate(std::int64_t date) const;
  // "HH:MM" on the 24-hour clock in the zone.
  std::string formatTime(std::int64_t millis) const;
  // "" without a start, one time without an end, else both joined by "–".
  std::string formatTimeRange(std::optional<std::int64_t> start, std::optional<std::int64_t> end) const;

 private:
  struct Formatters;

  // The text of the report's language, from the five in the order en, it, fr, es, de.
  std::string_view in(const std::array<std::string_view, 5>& texts) const;
  std::string twoDecimals(const PyDecimal& value) const;
  // The raw templates, their placeholders still in.
  std::string_view generatedTemplate() const;
  std::string_view pageTemplate() const;
  std::string_view continuationMark() const;
  std::string_view tokensWithoutPriceTemplate() const;
  std::string_view missingHumanRateText() const;
  std::string_view needsExchangeRateText() const;

  ReportLanguage language_;
  std::string currency_;
  TimeZone timeZone_;
  std::string personName_;
  std::shared_ptr<const Formatters> formatters_;
};

}  // namespace pendrel
