// Date texts through ICU formatters that always write UTC: the instant is first moved to its wall time by the zone.
#include "app/ui/kit/core/date_texts.h"

#include <unicode/datefmt.h>
#include <unicode/dtfmtsym.h>
#include <unicode/dtintrv.h>
#include <unicode/dtitvfmt.h>
#include <unicode/listformatter.h>
#include <unicode/locid.h>
#include <unicode/reldatefmt.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>

#include <cmath>
#include <map>
#include <mutex>

namespace pendrel {

namespace {

constexpr std::int64_t dayMillis = 86400000;

std::string utf8(const icu::UnicodeString& text) {
  std::string out;
  text.toUTF8String(out);
  return out;
}

icu::UnicodeString unicode(std::string_view text) {
  return icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
}

std::int64_t floorDiv(std::int64_t value, std::int64_t divisor) {
  const std::int64_t quotient = value / divisor;
  return (value % divisor != 0 && (value < 0) != (divisor < 0)) ? quotient - 1 : quotient;
}

}  // namespace

// ICU's formatters may not be used by two threads at once, so one lock guards
// them all; each is made on first use and kept.
struct DateTexts::Formatters {
  explicit Formatters(std::string_view locale) : locale(std::string(locale).c_str()) {}

  icu::Locale locale;
  std::mutex lock;
  std::unique_ptr<icu::DateFormat> time;
  std::unique_ptr<icu::DateFormat> date;
  std::unique_ptr<icu::DateFormat> dateTime;
  std::map<std::string, std::unique_ptr<icu::DateFormat>, std::less<>> skeletons;
  std::map<std::string, std::unique_ptr<icu::DateIntervalFormat>, std::less<>> intervals;
  std::unique_ptr<icu::DateFormatSymbols> symbols;
  std::unique_ptr<icu::RelativeDateTimeFormatter> relative;
  std::unique_ptr<icu::RelativeDateTimeFormatter> shortRelative;
  std::unique_ptr<icu::ListFormatter> conjunction;

  // A style formatter of the locale, writing UTC.
  icu::DateFormat& style(std::unique_ptr<icu::DateFormat>& slot, icu::DateFormat::EStyle dateStyle,
                         icu::DateFormat::EStyle timeStyle) {
    if (!slot) slot = utcFormat(icu::DateFormat::createDateTimeInstance(dateStyle, timeStyle, locale));
    return *slot;
  }

  icu::DateFormat& skeleton(std::string_view name) {
    auto found = skeletons.find(name);
    if (found == skeletons.end()) {
      UErrorCode error = U_ZERO_ERROR;
      auto format = utcFormat(icu::DateFormat::createInstanceForSkeleton(unicode(name), locale, error));
      found = skeletons.emplace(std::string(name), std::move(format)).first;
    }
    return *found->second;
  }

  icu::DateIntervalFormat* interval(std::string_view name) {
    auto found = intervals.find(name);
    if (found == intervals.end()) {
      UErrorCode error = U_ZERO_ERROR;
      std::unique_ptr<icu::DateIntervalFormat> format(
          icu::DateIntervalFormat::createInstance(unicode(name), locale, error));
      if (U_FAILURE(error)) format.reset();
      if (format) format->setTimeZone(*icu::TimeZone::getGMT());
      found = intervals.emplace(std::string(name), std::move(format)).first;
    }
    return found->second.get();
  }

  static std::unique_ptr<icu::DateFormat> utcFormat(icu::DateFormat* made) {
    std::unique_ptr<icu::DateFormat> format(made);
    // ICU falls back to its root data for an unknown locale; a skeleton it
    // cannot read gives no format, and then the plain ISO form is written.
    if (!format) {
      UErrorCode error = U_ZERO_ERROR;
      format = std::make_unique<icu::SimpleDateFormat>(icu::UnicodeString(u"yyyy-MM-dd HH:mm"), error);
    }
    format->adoptTimeZone(icu::TimeZone::getGMT()->clone());
    return format;
  }
};

DateTexts::DateTexts(std::string_view locale, TimeZone zone)
    : locale_(locale), zone_(std::move(zone)), formatters_(std::make_shared<Formatters>(locale)) {}

const std::string& DateTexts::locale() const { return locale_; }
const TimeZone& DateTexts::zone() const { return zone_; }

namespace {

// The instant moved by the zone's offset, so that a UTC formatter writes the wall time.
UDate wallTime(const TimeZone& zone, double millis) {
  const auto seconds = static_cast<std::int64_t>(std::floor(millis / 1000));
  return millis + static_cast<double>(zone.offsetSeconds(seconds)) * 1000;
}

}  // namespace

std::string DateTexts::shortTime(double millis) const {
  std::lock_guard guard(formatters_->lock);
  icu::UnicodeString text;
  return utf8(formatters_->style(formatters_->time, icu::DateFormat::kNone, icu::DateFormat::kShort)
                  .format(wallTime(zone_, millis), text));
}

std::string DateTexts::dayWord(double millis, double now) const {
  const std::int64_t day = dayNumber(millis);
  const std::int64_t today = dayNumber(now);
  if (day == today) return "Today";
  if (day == today - 1) return "Yesterday";
  return formatted(millis, "EEEdMMM");
}

std::string DateTexts::abbreviatedDate(double millis) const {
  std::lock_guard guard(formatters_->lock);
  icu::UnicodeString text;
  return utf8(formatters_->style(formatters_->date, icu::DateFormat::kMedium, icu::DateFormat::kNone)
                  .format(wallTime(zone_, millis), text));
}

std::string DateTexts::abbreviatedDateTime(double millis) const {
  std::lock_guard guard(formatters_->lock);
  icu::UnicodeString text;
  return utf8(formatters_->style(formatters_->dateTime, icu::DateFormat::kMedium, icu::DateFormat::kShort)
                  .format(wallTime(zone_, millis), text));
}

std::string DateTexts::formatted(double millis, std::string_view skeleton) const {
  std::lock_guard guard(formatters_->lock);
  icu::UnicodeString text;
  return utf8(formatters_->skeleton(skeleton).format(wallTime(zone_, millis), text));
}

std::string DateTexts::interval(double start, double end, std::string_view skeleton) const {
  std::lock_guard guard(formatters_->lock);
  icu::DateIntervalFormat* format = formatters_->interval(skeleton);
  const UDate from = wallTime(zone_, start);
  const UDate to = wallTime(zone_, end);
  if (format) {
    UErrorCode status = U_ZERO_ERROR;
    icu::UnicodeString text;
    icu::FieldPosition position;
    const icu::DateInterval range(from, to);
    format->format(&range, text, position, status);
    if (U_SUCCESS(status)) return utf8(text);
  }
  // A skeleton ICU cannot pair: both ends in full, joined as the views join ranges.
  icu::UnicodeString first;
  icu::UnicodeString last;
  icu::DateFormat& single = formatters_->skeleton(skeleton);
  return utf8(single.format(from, first)) + " – " + utf8(single.format(to, last));
}

std::string DateTexts::weekdayName(int isoWeekday, bool abbreviated) const {
  std::lock_guard guard(formatters_->lock);
  if (!formatters_->symbols) {
    UErrorCode status = U_ZERO_ERROR;
    formatters_->symbols = std::make_unique<icu::DateFormatSymbols>(formatters_->locale, status);
  }
  int32_t count = 0;
  const icu::UnicodeString* names = formatters_->symbols->getWeekdays(
      count, icu::DateFormatSymbols::FORMAT,
      abbreviated ? icu::DateFormatSymbols::ABBREVIATED : icu::DateFormatSymbols::WIDE);
  // ICU counts from Sunday (1) and leaves index 0 empty.
  const int index = ((isoWeekday % 7) + 7) % 7 + 1;
  return index < count ? utf8(names[index]) : std::string();
}

std::string DateTexts::conjunctionList(const std::vector<std::string>& items) const {
  std::vector<icu::UnicodeString> texts;
  for (const std::string& item : items) texts.push_back(unicode(item));
  std::lock_guard guard(formatters_->lock);
  if (!formatters_->conjunction) {
    UErrorCode status = U_ZERO_ERROR;
    formatters_->conjunction.reset(
        icu::ListFormatter::createInstance(formatters_->locale, ULISTFMT_TYPE_AND, ULISTFMT_WIDTH_WIDE, status));
    if (U_FAILURE(status)) formatters_->conjunction.reset();
  }
  if (!formatters_->conjunction) {
    // Without the locale's list data the items are still all shown.
    std::string joined;
    for (const std::string& item : items) joined += (joined.empty() ? "" : ", ") + item;
    return joined;
  }
  UErrorCode status = U_ZERO_ERROR;
  icu::UnicodeString text;
  formatters_->conjunction->format(texts.data(), static_cast<int32_t>(texts.size()), text, status);
  return utf8(text);
}

std::string DateTexts::relative(double millis, double now) const { return relative(millis, now, false); }

std::string DateTexts::shortRelative(double millis, double now) const { return relative(millis, now, true); }

std::string DateTexts::relative(double millis, double now, bool shortUnits) const {
  struct Step {
    double seconds;
    URelativeDateTimeUnit unit;
  };
  // Each unit is used below the next one's size; months and years are counted in 30 and 365 days.
  static constexpr Step steps[] = {{60, UDAT_REL_UNIT_SECOND},        {3600, UDAT_REL_UNIT_MINUTE},
                                   {86400, UDAT_REL_UNIT_HOUR},       {7 * 86400.0, UDAT_REL_UNIT_DAY},
                                   {30 * 86400.0, UDAT_REL_UNIT_WEEK}, {365 * 86400.0, UDAT_REL_UNIT_MONTH}};
  const double seconds = (millis - now) / 1000;
  double size = 1;
  URelativeDateTimeUnit unit = UDAT_REL_UNIT_YEAR;
  for (const Step& step : steps) {
    if (std::fabs(seconds) < step.seconds) {
      unit = step.unit;
      break;
    }
    size = step.seconds;
  }
  // Whole units toward zero, and never "-0".
  const double count = std::trunc(seconds / size) + 0.0;
  std::lock_guard guard(formatters_->lock);
  UErrorCode status = U_ZERO_ERROR;
  auto& formatter = shortUnits ? formatters_->shortRelative : formatters_->relative;
  if (!formatter) {
    formatter = std::make_unique<icu::RelativeDateTimeFormatter>(
        formatters_->locale, nullptr, shortUnits ? UDAT_STYLE_SHORT : UDAT_STYLE_LONG, UDISPCTX_CAPITALIZATION_NONE,
        status);
    if (U_FAILURE(status)) formatter.reset();
  }
  if (!formatter) return {};
  icu::UnicodeString text;
  // Short texts stay numeric ("1 day ago"), as the long ones may name days ("yesterday").
  if (shortUnits) {
    formatter->formatNumeric(count, unit, text, status);
  } else {
    formatter->format(count, unit, text, status);
  }
  return U_SUCCESS(status) ? utf8(text) : std::string();
}

std::int64_t DateTexts::dayNumber(double millis) const {
  return floorDiv(static_cast<std::int64_t>(std::floor(wallTime(zone_, millis))), dayMillis);
}

}  // namespace pendrel
