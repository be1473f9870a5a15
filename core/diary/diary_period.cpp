// DiaryPeriod: reading keys, and the calendar arithmetic of months, quarters and years.
#include "core/diary/diary_period.h"

#include "core/engine/base/error.h"

namespace pendrel {
namespace {

constexpr std::array<std::string_view, 12> monthNames = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// A decimal integer with an optional sign, as the platform reads integers:
// "+3" is 3, while "", "+" and "3 " are no numbers.
std::optional<std::int64_t> integer(std::string_view text) {
  bool negative = false;
  if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
    negative = text[0] == '-';
    text.remove_prefix(1);
  }
  if (text.empty()) return std::nullopt;
  std::int64_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  return negative ? -value : value;
}

std::string padded(std::int64_t value, std::size_t width) {
  std::string digits = std::to_string(value);
  return std::string(width > digits.size() ? width - digits.size() : 0, '0') + digits;
}

}  // namespace

std::string_view DiaryPeriod::rawValue(Kind kind) {
  switch (kind) {
    case Kind::month: return "month";
    case Kind::quarter: return "quarter";
    case Kind::year: return "year";
  }
  return "";
}

std::optional<DiaryPeriod::Kind> DiaryPeriod::kindNamed(std::string_view rawValue) {
  for (Kind kind : allKinds) {
    if (DiaryPeriod::rawValue(kind) == rawValue) return kind;
  }
  return std::nullopt;
}

DiaryPeriod DiaryPeriod::containing(Kind kind, const Day& day) {
  switch (kind) {
    case Kind::month: return {kind, day.year, day.month};
    case Kind::quarter: return {kind, day.year, (day.month - 1) / 3 + 1};
    case Kind::year: break;
  }
  return {Kind::year, day.year, 0};
}

DiaryPeriod DiaryPeriod::parse(std::string_view text) {
  std::vector<std::string_view> pieces;
  for (std::size_t start = 0;;) {
    const std::size_t dash = text.find('-', start);
    pieces.push_back(text.substr(start, dash == std::string_view::npos ? std::string_view::npos : dash - start));
    if (dash == std::string_view::npos) break;
    start = dash + 1;
  }
  auto fail = [] { return EngineError::invalid(std::string(invalidMessage)); };
  const auto year = pieces[0].size() == 4 ? integer(pieces[0]) : std::nullopt;
  if (!year || *year < 1 || pieces.size() > 2) throw fail();
  if (pieces.size() == 1) return {Kind::year, *year, 0};
  const std::string_view second = pieces[1];
  if (second.size() == 2 && second[0] == 'Q') {
    const auto quarter = integer(second.substr(1));
    if (quarter && *quarter >= 1 && *quarter <= 4) return {Kind::quarter, *year, *quarter};
  }
  const auto month = second.size() == 2 ? integer(second) : std::nullopt;
  if (month && *month >= 1 && *month <= 12) return {Kind::month, *year, *month};
  throw fail();
}

std::string DiaryPeriod::key() const {
  switch (kind) {
    case Kind::month: return padded(year, 4) + "-" + padded(index, 2);
    case Kind::quarter: return padded(year, 4) + "-Q" + std::to_string(index);
    case Kind::year: break;
  }
  return padded(year, 4);
}

std::string DiaryPeriod::label() const {
  switch (kind) {
    case Kind::month: return std::string(monthNames.at(static_cast<std::size_t>(index - 1))) + " " + std::to_string(year);
    // Appended rather than "Q" + text, which g++ 12 wrongly warns of when optimising.
    case Kind::quarter: return std::string("Q").append(std::to_string(index)).append(" ").append(std::to_string(year));
    case Kind::year: break;
  }
  return std::to_string(year);
}

Day DiaryPeriod::first() const {
  switch (kind) {
    case Kind::month: return {year, index, 1};
    case Kind::quarter: return {year, 3 * index - 2, 1};
    case Kind::year: break;
  }
  return {year, 1, 1};
}

DiaryPeriod DiaryPeriod::next() const {
  switch (kind) {
    case Kind::month: return index == 12 ? DiaryPeriod{kind, year + 1, 1} : DiaryPeriod{kind, year, index + 1};
    case Kind::quarter: return index == 4 ? DiaryPeriod{kind, year + 1, 1} : DiaryPeriod{kind, year, index + 1};
    case Kind::year: break;
  }
  return {kind, year + 1, 0};
}

std::vector<DiaryPeriod> DiaryPeriod::parts() const {
  switch (kind) {
    case Kind::month: return {};
    case Kind::quarter: return {{Kind::month, year, 3 * index - 2}, {Kind::month, year, 3 * index - 1}, {Kind::month, year, 3 * index}};
    case Kind::year: break;
  }
  return {{Kind::quarter, year, 1}, {Kind::quarter, year, 2}, {Kind::quarter, year, 3}, {Kind::quarter, year, 4}};
}

bool operator<(const DiaryPeriod& a, const DiaryPeriod& b) {
  const Day endA = a.end();
  const Day endB = b.end();
  if (endA != endB) return endA < endB;
  return DiaryPeriod::order(a.kind) < DiaryPeriod::order(b.kind);
}

}  // namespace pendrel
