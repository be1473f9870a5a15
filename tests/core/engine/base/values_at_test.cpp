// Values::fixedAt against the whole grammar: the fixed forms read the same, and every other text is left to the grammar.
#include "core/engine/base/values_at.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/engine/base/instant.h"
#include "core/engine/base/values.h"

namespace pendrel {
namespace {

const std::vector<TimeZone>& zones() {
  static const std::vector<TimeZone> all = {TimeZone::utc(), Values::zone("Europe/Berlin"),
                                            Values::zone("Asia/Kolkata")};
  return all;
}

// What parseAt, and the fixed forms' reader when it reads the text, give
// against the whole grammar; `fixed` tells whether the text is one of the forms.
void expectSameAsScanned(const std::string& text, std::optional<bool> fixed = std::nullopt) {
  for (const TimeZone& zone : zones()) {
    ASSERT_EQ(Values::parseAt(text, zone), Values::scannedAt(text, zone)) << text << " in " << zone.identifier();
  }
  const auto read = Values::fixedAt(text);
  if (read) {
    ASSERT_EQ(read, Values::scannedAt(text, TimeZone::utc())) << text;
  }
  if (fixed) {
    ASSERT_EQ(read.has_value(), *fixed) << text;
  }
}

TEST(ValuesAtTest, FixedFormsReadAsTheGrammarReadsThem) {
  struct Case {
    std::string text;
    bool fixed;
  };
  const std::vector<Case> cases = {
      {"2025-03-09T12:34:56.789Z", true},
      {"2025-03-09T12:34:56Z", true},
      {"2025-03-09T12:34:56.789123Z", true},
      {"2025-03-09 12:34:56.789Z", true},
      {"2025-03-09T12:34:56+05:30", true},
      {"2025-03-09T12:34:56.789-00:00", true},
      {"2025-03-09T12:34:56.789123-12:00", true},
      {"2025-03-09T12:34:56+23:59", true},
      {"2024-02-29T00:00:00Z", true},
      {"2000-02-29T23:59:59.999Z", true},
      {"2100-02-28T00:00:00Z", true},
      {"1969-12-31T23:59:59.999Z", true},
      {"1970-01-01T00:00:01.001Z", true},
      {"1970-01-01T00:00:00.000001Z", true},
      {"1066-10-14T09:00:00-00:01", true},
      {"0001-01-01T00:00:00Z", true},
      {"0001-01-01T00:00:00-00:01", true},
      {"9999-12-31T23:59:59.999999Z", true},
      {"9999-12-31T23:59:59+00:01", true},
      // Out of range, or no such date or time: the grammar's answer, nothing.
      {"0001-01-01T00:00:00+00:01", false},
      {"9999-12-31T23:59:59-00:01", false},
      {"0000-12-31T23:59:59Z", false},
      {"2023-02-29T00:00:00Z", false},
      {"1900-02-29T00:00:00Z", false},
      {"2025-04-31T00:00:00Z", false},
      {"2025-00-10T00:00:00Z", false},
      {"2025-13-10T00:00:00Z", false},
      {"2025-03-00T00:00:00Z", false},
      {"2025-03-32T00:00:00Z", false},
      {"2025-03-09T24:00:00Z", false},
      {"2025-03-09T23:60:00Z", false},
      {"2016-12-31T23:59:60Z", false},
      {"2025-03-09T12:34:56+24:00", false},
      {"2025-03-09T12:34:56+01:60", false},
      // Forms the grammar reads otherwise or not at all.
      {"2025-03-09t12:34:56Z", false},
      {"2025-03-09T12:34:56z", false},
      {"2025-03-09T12:34:56.7Z", false},
      {"2025-03-09T12:34:56.78Z", false},
      {"2025-03-09T12:34:56.7891Z", false},
      {"2025-03-09T12:34:56.78912Z", false},
      {"2025-03-09T12:34:56.7891234Z", false},
      {"2025-03-09T12:34:56.78912345Z", false},
      {"2025-03-09T12:34:56.789123456Z", false},
      {"2025-03-09T12:34:56.78+05:30", false},
      {"2025-03-09T12:34:56.7891+05:30", false},
      {"2025-03-09T12:34:56.789123456+05:30", false},
      {"2025-03-09T12:34:56+05:30:15", false},
      {"2025-03-09T12:34:56+0530", false},
      {"2025-03-09T12:34:56.789+0530", false},
      {"2025-03-09T12:34:56Z\n", false},
      {"2025-03-09T12:34:56.789\n", false},
      {"2025-03-09T12:34:56.789", false},
      {"2025-03-09T12:34:56", false},
      {"2025-03-09T12:34Z", false},
      {"2025-03-09", false},
      {"2025-03-09T12:34:56.789Z ", false},
      {" 2025-03-09T12:34:56.789Z", false},
      {"+2025-03-09T12:34:56Z", false},
      {"2025/03/09T12:34:56.789Z", false},
      {"2025-03-09T12.34.56.789Z", false},
      {"2025-03-09T12:34:56,789Z", false},
      {"2025-03-09T12:34:56.789*05:30", false},
      {"2025-03-09T12:34:56.789+05-30", false},
      {"", false},
  };
  for (const Case& c : cases) ASSERT_NO_FATAL_FAILURE(expectSameAsScanned(c.text, c.fixed));
}

// Every byte of each form in turn replaced by bytes next to the ones it may
// be: only an intact form is read at its places.
TEST(ValuesAtTest, AnyChangedByteIsReadAsTheGrammarReadsIt) {
  const std::vector<std::string> forms = {"2025-03-09T12:34:56Z",        "2025-03-09T12:34:56.789Z",
                                          "2025-03-09T12:34:56.789123Z", "2025-03-09T12:34:56-05:30",
                                          "2025-03-09T12:34:56.789+05:30", "2025-03-09T12:34:56.789123+05:30"};
  const std::string replacements = std::string("/:09Zzt T.+-\n\x7f") + '\0' + "\x80\xff";
  for (const std::string& form : forms) {
    ASSERT_NO_FATAL_FAILURE(expectSameAsScanned(form, true));
    for (std::size_t at = 0; at < form.size(); ++at) {
      for (const char byte : replacements) {
        std::string changed = form;
        changed[at] = byte;
        ASSERT_NO_FATAL_FAILURE(expectSameAsScanned(changed));
      }
      ASSERT_NO_FATAL_FAILURE(expectSameAsScanned(form.substr(0, at)));
      ASSERT_NO_FATAL_FAILURE(expectSameAsScanned(form.substr(0, at) + form.substr(at + 1)));
    }
  }
}

// Instants through the years, as written to the millisecond and to the
// second in UTC, and in a zone whose early offsets have seconds.
TEST(ValuesAtTest, InstantsThroughTheYearsReadTheSame) {
  const TimeZone kolkata = Values::zone("Asia/Kolkata");
  // A step of 97 days, 11 hours and a few milliseconds meets every month,
  // leap days and times of day across the years 1 to 9999.
  constexpr std::int64_t step = (97LL * 86400 + 11 * 3600 + 17 * 60 + 13) * 1000 + 7;
  for (std::int64_t millis = Values::firstSecond * 1000; millis <= Values::lastSecond * 1000; millis += step) {
    ASSERT_NO_FATAL_FAILURE(expectSameAsScanned(Values::instantText(millis, TimeZone::utc(), true), true));
    ASSERT_NO_FATAL_FAILURE(expectSameAsScanned(Values::instantText(millis, TimeZone::utc(), false), true));
    ASSERT_NO_FATAL_FAILURE(expectSameAsScanned(Values::instantText(millis, kolkata, true)));
  }
}

}  // namespace
}  // namespace pendrel
