// ReportRange: the presets counted from today in the ledger's zone, and the stored one-key form.
#include "app/ui/reports/core/report_range.h"

#include <array>
#include <optional>

#include "app/model/core/decoding.h"
#include "app/ui/kit/core/report_calendar.h"

namespace pendrel {
namespace {

constexpr std::array<std::string_view, 5> caseNames = {"thisMonth", "lastMonth", "thisWeek", "lastWeek", "custom"};

DayBounds month(std::int64_t year, std::int64_t month) {
  return {ReportCalendar::text(year, month, 1),
          month == 12 ? ReportCalendar::text(year + 1, 1, 1) : ReportCalendar::text(year, month + 1, 1)};
}

}  // namespace

ReportRange ReportRange::custom(std::string start, std::string end) {
  ReportRange range(Kind::custom);
  range.start = std::move(start);
  range.end = std::move(end);
  return range;
}

DayBounds ReportRange::bounds(std::string_view timezone, std::int64_t now) const {
  const TimeZone zone = TimeZone::named(timezone).value_or(TimeZone::utc());
  const std::string today = ReportCalendar::day(now, zone);
  const auto parts = ReportCalendar::parts(today);
  const std::int64_t year = parts ? parts->year : 1970;
  const std::int64_t monthNumber = parts ? parts->month : 1;
  const std::string monday = ReportCalendar::adding(1 - ReportCalendar::isoWeekday(today), today);
  switch (kind) {
    case Kind::thisMonth: return month(year, monthNumber);
    case Kind::lastMonth: return monthNumber == 1 ? month(year - 1, 12) : month(year, monthNumber - 1);
    case Kind::thisWeek: return {monday, ReportCalendar::adding(7, monday)};
    case Kind::lastWeek: return {ReportCalendar::adding(-7, monday), monday};
    case Kind::custom: return {start, ReportCalendar::adding(1, end)};
  }
  return {};
}

JSON ReportRange::toJSON() const {
  JSON payload = kind == Kind::custom ? JSON::object({{"start", start}, {"end", end}}) : JSON::object();
  return JSON::object({{std::string(caseNames[static_cast<std::size_t>(kind)]), std::move(payload)}});
}

ReportRange ReportRange::fromJSON(const JSON& json) {
  const Decoding::Where root;
  const JSON::Object* pairs = json.pairs();
  if (!pairs || json.decimalText()) root.fail("must be an object");
  std::optional<std::size_t> found;
  const JSON* payload = nullptr;
  std::size_t count = 0;
  for (const auto& [key, value] : *pairs) {
    for (std::size_t index = 0; index < caseNames.size(); ++index) {
      if (key != caseNames[index]) continue;
      ++count;
      found = index;
      payload = &value;
    }
  }
  if (count != 1) throw DecodingError("Invalid number of keys found, expected one.");
  const Decoding::Where where = root.field(caseNames[*found]);
  const Decoding::Fields fields(Decoding::Value{*payload, where, Decoding::Keys::verbatim});
  const auto kind = static_cast<Kind>(*found);
  if (kind != Kind::custom) return kind;
  return custom(fields.required<std::string>("start"), fields.required<std::string>("end"));
}

}  // namespace pendrel
