// ReportStrings: the composed texts, and numbers, money, days and clock times through ICU in the report's locale.
#include "app/ui/reports/core/report_strings.h"

#include <unicode/numberformatter.h>

#include <cstdio>

#include "app/model/core/currency_format.h"
#include "app/ui/kit/core/date_texts.h"
#include "app/ui/kit/core/report_calendar.h"
#include "app/ui/reports/core/report_number.h"
#include "core/platform/unicode.h"

namespace pendrel {
namespace {

namespace number = icu::number;

template <typename... Cases>
struct Visitor : Cases... {
  using Cases::operator()...;
};

std::string trimmedText(std::string_view text) { return std::string(unicode::trimmed(text, unicode::isSpaceOrNewline)); }

// Every occurrence of the placeholder replaced, as plain substring replacement.
std::string replaced(std::string_view text, std::string_view placeholder, std::string_view value) {
  std::string out;
  for (std::size_t at = 0;;) {
    const std::size_t found = text.find(placeholder, at);
    out.append(text.substr(at, found - at));
    if (found == std::string_view::npos) return out;
    out.append(value);
    at = found + placeholder.size();
  }
}

std::string formatInteger(const number::LocalizedNumberFormatter& formatter, std::int64_t count) {
  UErrorCode status = U_ZERO_ERROR;
  const icu::UnicodeString text = formatter.formatInt(count, status).toString(status);
  std::string out;
  if (U_SUCCESS(status)) text.toUTF8String(out);
  return U_SUCCESS(status) ? out : std::to_string(count);
}

std::string joined(const std::vector<std::string>& texts, std::string_view separator) {
  std::string out;
  for (const std::string& text : texts) {
    if (!out.empty()) out.append(separator);
    out.append(text);
  }
  return out;
}

constexpr std::string_view noHours = "\u2014";
constexpr std::string_view dateSkeleton = "yMMMd";
constexpr std::string_view weekdaySkeleton = "yMMMEd";

}  // namespace

struct ReportStrings::Formatters {
  Formatters(std::string_view locale, std::string_view currency, const TimeZone& zone)
      : money(locale, currency),
        usd(locale, "USD"),
        integer(number::NumberFormatter::withLocale(icu::Locale(std::string(locale).c_str()))),
        twoDigits(integer.precision(number::Precision::fixedFraction(2))),
        compact(integer.notation(number::Notation::compactShort()).precision(number::Precision::fixedSignificantDigits(3))),
        days(locale, TimeZone::utc()),
        zoned(locale, zone) {}

  CurrencyFormat money;
  CurrencyFormat usd;
  number::LocalizedNumberFormatter integer;
  number::LocalizedNumberFormatter twoDigits;
  number::LocalizedNumberFormatter compact;
  // Day strings are written at noon UTC of their day, so the zone never moves them.
  DateTexts days;
  DateTexts zoned;
};

ReportStrings::ReportStrings(ReportLanguage language, std::string currency, std::string_view timezone,
                             std::string_view personName)
    : language_(language),
      currency_(std::move(currency)),
      timeZone_(TimeZone::named(timezone).value_or(TimeZone::utc())),
      personName_(trimmedText(personName)),
      formatters_(std::make_shared<const Formatters>(name(language), currency_, timeZone_)) {}

ReportStrings::ReportStrings(const ReportDocument& document)
    : ReportStrings(document.header.language, document.header.currency, document.header.timezone,
                    document.header.personName) {}

std::string ReportStrings::person() const { return personName_.empty() ? std::string(consultant()) : personName_; }

std::string ReportStrings::generated(std::int64_t date) const {
  return replaced(generatedTemplate(), "{date}", formatGeneratedDate(date));
}

std::string ReportStrings::pageLabel(std::int64_t page, std::int64_t count) const {
  return replaced(replaced(pageTemplate(), "{page}", std::to_string(page)), "{count}", std::to_string(count));
}

std::string ReportStrings::continued(std::string_view title) const {
  return std::string(title) + " " + std::string(continuationMark());
}

std::string ReportStrings::warning(const ReportWarning& warning) const {
  return std::visit(Visitor{
                        [&](const ReportWarnings::TokensWithoutPrice& item) {
                          return replaced(tokensWithoutPriceTemplate(), "{count}", formatTokens(item.count));
                        },
                        [&](const ReportWarnings::MissingHumanRate&) { return std::string(missingHumanRateText()); },
                        [&](const ReportWarnings::NeedsExchangeRate&) { return std::string(needsExchangeRateText()); },
                    },
                    warning);
}

std::string ReportStrings::title(const ReportHeader& header) const {
  std::string trimmed = trimmedText(header.title);
  return trimmed.empty() ? std::string(defaultTitle()) : trimmed;
}

std::string_view ReportStrings::sectionTitle(ReportSectionKind kind) const {
  switch (kind) {
    case ReportSectionKind::work: return sectionWork();
    case ReportSectionKind::you: return sectionYou();
    case ReportSectionKind::agents: return sectionAgents();
    case ReportSectionKind::expenses: return sectionExpenses();
  }
  return {};
}

std::string_view ReportStrings::columnTitle(ReportColumn column) const {
  switch (column) {
    case ReportColumn::date: return columnDate();
    case ReportColumn::timeRange: return columnTime();
    case ReportColumn::description: return columnDescription();
    case ReportColumn::who: return columnWho();
    case ReportColumn::model: return columnModels();
    case ReportColumn::tokens: return columnTokens();
    case ReportColumn::aiCost: return columnAPIValue();
    case ReportColumn::hours: return columnHours();
    case ReportColumn::rate: return columnRate();
    case ReportColumn::timeAmount: return columnTimeAmount();
    case ReportColumn::usageAmount: return columnUsageAmount();
    case ReportColumn::amount: return columnAmount();
  }
  return {};
}

std::string ReportStrings::summaryLabel(const ReportSummaryItem& item, bool singleClient) const {
  return std::visit(Visitor{
                        [&](const ReportSummaryItems::You&) { return person(); },
                        [&](const ReportSummaryItems::Agents&) { return std::string(sectionAgents()); },
                        [&](const ReportSummaryItems::Tokens&) { return std::string(summaryTokens()); },
                        [&](const ReportSummaryItems::AiCost&) { return std::string(columnAPIValue()); },
                        [&](const ReportSummaryItems::CapAdjustment& cap) {
                          return capLabel(singleClient ? std::string_view() : std::string_view(cap.client),
                                          cap.monthlyCap);
                        },
                        [&](const ReportSummaryItems::Expenses&) { return std::string(sectionExpenses()); },
                        [&](const ReportSummaryItems::Total&) { return std::string(total()); },
                    },
                    item);
}

std::string ReportStrings::capLabel(std::string_view client, const std::optional<PyDecimal>& cap) const {
  std::vector<std::string> parts;
  if (!client.empty()) parts.emplace_back(client);
  if (cap) parts.push_back(formatMoney(*cap));
  const std::string label(monthlyCap());
  return parts.empty() ? label : label + " (" + joined(parts, ", ") + ")";
}

std::string ReportStrings::whoText(const ReportWhoValue& who) const {
  std::vector<std::string> names;
  if (who.you) names.push_back(person());
  names.insert(names.end(), who.agents.begin(), who.agents.end());
  return names.empty() ? std::string(sectionAgents()) : joined(names, ", ");
}

ReportLabelText ReportStrings::text(const ReportLabel& label) const {
  using namespace ReportLabels;
  return std::visit(
      Visitor{
          [&](const Project& item) { return ReportLabelText{item.name, std::nullopt}; },
          [&](const Task& item) { return ReportLabelText{item.task.value_or(std::string(noTask())), item.project}; },
          [&](const Day& item) { return ReportLabelText{formatDay(item.day), std::nullopt}; },
          [&](const Who& item) { return ReportLabelText{whoText(item.who), std::nullopt}; },
          [&](const Entry& item) {
            const std::string description = trimmedText(item.description);
            if (description.empty()) {
              return ReportLabelText{item.task.value_or(std::string(noDescription())), item.project};
            }
            std::vector<std::string> parts;
            if (item.project) parts.push_back(*item.project);
            if (item.task && *item.task != description) parts.push_back(*item.task);
            return ReportLabelText{description,
                                   parts.empty() ? std::nullopt : std::optional(joined(parts, " \u00B7 "))};
          },
          [&](const AgentSession& item) {
            return ReportLabelText{item.task.value_or(std::string(agentSession())), item.project};
          },
          [&](const Subtotal&) { return ReportLabelText{std::string(subtotal()), std::nullopt}; },
          [&](const Total&) { return ReportLabelText{std::string(total()), std::nullopt}; },
      },
      label);
}

std::string ReportStrings::singleLine(const ReportLabel& label) const {
  const ReportLabelText parts = text(label);
  if (!parts.secondary) return parts.primary;
  if (std::holds_alternative<ReportLabels::Task>(label)) return *parts.secondary + " \u00B7 " + parts.primary;
  return parts.primary + " (" + *parts.secondary + ")";
}

std::string ReportStrings::formatMoney(const PyDecimal& amount) const { return formatters_->money.text(amount); }

std::string ReportStrings::formatUSD(const PyDecimal& amount) const { return formatters_->usd.text(amount); }

std::string ReportStrings::formatTokens(std::int64_t count) const { return formatInteger(formatters_->integer, count); }

std::string ReportStrings::formatCompactTokens(std::int64_t count) const {
  if (count >= -999 && count <= 999) return formatTokens(count);
  return formatInteger(formatters_->compact, count);
}

std::string ReportStrings::twoDecimals(const PyDecimal& value) const {
  return formattedDecimal(formatters_->twoDigits, value);
}

std::string ReportStrings::formatHours(std::int64_t millis, ReportHoursFormat style) const {
  if (style == ReportHoursFormat::decimal) return twoDecimals(ReportNumber::hours(millis));
  // To the nearest minute, a half minute up, without overflowing near the limit.
  const std::int64_t positive = millis > 0 ? millis : 0;
  return formatClock(positive / 60000 + (positive % 60000 >= 30000 ? 1 : 0));
}

std::string ReportStrings::formatHoursWithUnit(std::int64_t millis, ReportHoursFormat style) const {
  const std::string hours = formatHours(millis, style);
  return style == ReportHoursFormat::decimal ? hours + " h" : hours;
}

std::string ReportStrings::formatClock(std::int64_t minutes) const {
  const std::int64_t m = minutes > 0 ? minutes : 0;
  char rest[8];
  std::snprintf(rest, sizeof rest, "%02ldm", static_cast<long>(m % 60));
  return std::to_string(m / 60) + "h " + rest;
}

std::string ReportStrings::formatShown(const ReportShownHours& shown, ReportHoursFormat style) const {
  return style == ReportHoursFormat::clock ? formatClock(shown.minutes) : twoDecimals(shown.hours);
}

std::string ReportStrings::formatShownWithUnit(const ReportShownHours& shown, ReportHoursFormat style) const {
  return style == ReportHoursFormat::clock ? formatClock(shown.minutes) : formatShown(shown, style) + " h";
}

std::string ReportStrings::formatLineHours(const ReportLine& line, ReportHoursFormat style) const {
  if (!line.displayHours || !line.displayMinutes) return std::string(noHours);
  return formatShown({*line.displayHours, *line.displayMinutes}, style);
}

std::string ReportStrings::formatDate(std::string_view day) const {
  const auto noon = ReportCalendar::date(day);
  return noon ? formatters_->days.formatted(static_cast<double>(*noon), dateSkeleton) : std::string(day);
}

std::string ReportStrings::formatDay(std::string_view day) const {
  const auto noon = ReportCalendar::date(day);
  return noon ? formatters_->days.formatted(static_cast<double>(*noon), weekdaySkeleton) : std::string(day);
}

std::string ReportStrings::formatPeriod(std::string_view start, std::string_view end) const {
  if (start == end) return formatDate(start);
  return formatDate(start) + " \u2013 " + formatDate(end);
}

std::string ReportStrings::formatGeneratedDate(std::int64_t date) const {
  return formatters_->zoned.formatted(static_cast<double>(date), dateSkeleton);
}

std::string ReportStrings::formatTime(std::int64_t millis) const {
  const DateTime local = Calendar(timeZone_).dateTime(millis);
  char text[48];
  std::snprintf(text, sizeof text, "%02ld:%02ld", static_cast<long>(local.hour), static_cast<long>(local.minute));
  return text;
}

std::string ReportStrings::formatTimeRange(std::optional<std::int64_t> start, std::optional<std::int64_t> end) const {
  if (!start) return "";
  if (!end) return formatTime(*start);
  return formatTime(*start) + "\u2013" + formatTime(*end);
}

}  // namespace pendrel
