// IsoScan against the regular expression it replaces: every combination of well- and ill-formed parts gives the same groups.
#include "core/engine/base/iso_scan.h"

#include <gtest/gtest.h>

#include "core/engine/base/values.h"
#include "core/platform/unicode.h"

namespace pendrel {
namespace {

const unicode::Regex& expression() {
  static const unicode::Regex pattern = unicode::Regex::fixed(
      "^([0-9]{4})-([0-9]{2})-([0-9]{2})"
      "(?:[T ]([0-9]{2})(?::([0-9]{2})(?::([0-9]{2})(?:\\.([0-9]{3}|[0-9]{6}))?)?)?)?"
      "(Z|[+-][0-9]{2}:[0-9]{2}(?::[0-9]{2})?)?$");
  return pattern;
}

// The groups as one printable line, or "none".
std::string shown(const std::optional<IsoScan::Parts>& parts) {
  if (!parts) return "none";
  std::string text;
  for (const auto& part : *parts) text += part ? "[" + std::string(*part) + "]" : "-";
  return text;
}

std::string expected(const std::string& text) {
  const auto match = expression().firstMatch(text);
  if (!match) return "none";
  IsoScan::Parts parts;
  parts[0] = std::string_view(text).substr(match->begin, match->end - match->begin);
  for (std::size_t i = 1; i < parts.size(); ++i) {
    if (match->groups[i]) parts[i] = *match->groups[i];
  }
  return shown(parts);
}

TEST(IsoScanTest, MatchesTheExpressionOnEveryCombination) {
  const std::vector<std::string> dates = {"2025-04-01", "2025-4-01", "20250-04-01", "2025/04/01", "202a-04-01", "2025-04-0"};
  const std::vector<std::string> times = {"", "T12", "T12:34", "T12:34:56", " 12:34:56", "T1", "T12:3", "t12:34", "T12:34:5", "T"};
  const std::vector<std::string> fractions = {"", ".123", ".123456", ".1234", ".12", ".", ".1234567", ",123"};
  const std::vector<std::string> offsets = {"", "Z", "+05:30", "-05:30:15", "+05:3", "+0530", "z", "-05:30:1", "+"};
  const std::vector<std::string> tails = {"", "\n", "\r\n", "\r", "\v", "\f", "\n\n", " ", "\xE2\x80\xA8",
                                          "\xE2\x80\xA9", "\xC2\x85", "\xC2", "x", "\r\r"};
  std::size_t matched = 0;
  for (const auto& date : dates) {
    for (const auto& time : times) {
      for (const auto& fraction : fractions) {
        for (const auto& offset : offsets) {
          for (const auto& tail : tails) {
            const std::string text = date + time + fraction + offset + tail;
            const std::string scanned = shown(IsoScan::parts(text));
            ASSERT_EQ(scanned, expected(text)) << text;
            if (scanned != "none") ++matched;
          }
        }
      }
    }
  }
  // The table holds both outcomes in number.
  EXPECT_GT(matched, 100u);
}

TEST(IsoScanTest, ParseAtReadsFractionsAndOffsets) {
  const std::vector<std::pair<std::string, std::optional<std::int64_t>>> cases = {
      {"1970-01-01T00:00:01.001Z", 1000},
      {"1970-01-01T00:00:01.123456Z", 1123},
      {"1970-01-01T00:00:01.5+00:00", std::nullopt},
      {"1970-01-01T01:00:00+01:00", 0},
      {"1970-01-01T00:00:00-00:00:30", 30000},
      {"1970-01-01Z", std::nullopt},
      {"1970-01-01T00:00:00Z\n", 0},
  };
  for (const auto& [text, millis] : cases) EXPECT_EQ(Values::parseAt(text, TimeZone::utc()), millis) << text;
}

}  // namespace
}  // namespace pendrel
