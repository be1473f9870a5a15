// ReportRows: the row record and its JSON form, the cent-exact share, the billable test, day pieces and descriptions.
#include <algorithm>
#include <numeric>

#include "core/billing/report_rows.h"
#include "core/billing/report_tokens.h"
#include "core/billing/usage.h"
#include "core/engine/base/error.h"
#include "core/engine/base/text.h"
#include "core/engine/base/values_at.h"
#include "core/platform/unicode.h"

namespace pendrel::ReportRows {
namespace {

// A damaged ledger's time may end far past the calendar: a piece for every
// day up to there would not fit in memory.
std::int64_t withinCalendar(std::int64_t end) {
  if (end > (Values::lastSecond + 1) * 1000) {
    throw EngineError::invalid("An entry's time ends after the year 9999: the ledger holds a damaged value.");
  }
  return end;
}

// "YYYY-MM-DD" without a string per line.
std::string_view isoDate(const Day& day, std::array<char, 10>& digits) {
  const auto put = [&](std::size_t at, std::size_t width, std::int64_t value) {
    for (std::size_t n = at + width; n-- > at; value /= 10) digits[n] = static_cast<char>('0' + value % 10);
  };
  put(0, 4, day.year);
  digits[4] = '-';
  put(5, 2, day.month);
  digits[7] = '-';
  put(8, 2, day.day);
  return {digits.data(), digits.size()};
}

}  // namespace

Line::Line(const Entry& entry, std::string_view who, const Day& day)
    : who(who),
      day(day),
      idEntry(entry.id),
      client(textView(entry.client)),
      project(textView(entry.project)),
      projectKind(textView(entry.projectKind)),
      task(nonEmptyView(entry.task)) {}

void Line::describeAs(std::span<const std::string_view> texts) {
  if (texts.size() < 2) {
    description = texts.empty() ? std::string_view() : texts.front();
    return;
  }
  std::string text;
  for (const std::string_view piece : texts) text.append(text.empty() ? "" : ", ").append(piece);
  joined = SharedText(std::move(text));
  description = *joined;
}

void Line::write(JSONText& out) const {
  std::array<char, 10> digits;
  const std::string_view date = isoDate(day, digits);
  const auto money = [&](const std::optional<std::int64_t>& cents) {
    if (cents) {
      out.string(PyDecimal::money(*cents));
    } else {
      out.null();
    }
  };
  const auto strings = [&](const TextList& texts) {
    out.open('[');
    for (const std::string_view text : texts) out.string(text);
    out.close(']');
  };
  out.open('{');
  out.quotedKey(R"("id":)");
  if (!idEntry) {
    out.null();
  } else if (who == "expense") {
    out.joined({who, ":", *idEntry});
  } else {
    out.joined({who, ":", date, ":", *idEntry});
  }
  out.quotedKey(R"("who":)");
  out.string(who);
  out.quotedKey(R"("date":)");
  out.string(date);
  out.quotedKey(R"("started_at":)");
  out.integer(startedAt);
  out.quotedKey(R"("ended_at":)");
  out.integer(endedAt);
  out.quotedKey(R"("client":)");
  out.optionalString(client);
  out.quotedKey(R"("project":)");
  out.optionalString(project);
  out.quotedKey(R"("project_kind":)");
  out.optionalString(projectKind);
  out.quotedKey(R"("task":)");
  out.optionalString(task);
  out.quotedKey(R"("tags":)");
  strings(tags);
  out.quotedKey(R"("description":)");
  out.string(description);
  out.quotedKey(R"("provider":)");
  out.optionalString(provider);
  out.quotedKey(R"("models":)");
  strings(models);
  out.quotedKey(R"("thread":)");
  out.optionalString(thread);
  out.quotedKey(R"("millis":)");
  out.integer(millis);
  out.quotedKey(R"("billed_millis":)");
  out.integer(billedMillis);
  out.quotedKey(R"("tokens":)");
  out.open('{');
  for (std::size_t n = 0; n < tokens.size(); ++n) {
    out.key(Reports::tokenFields[n]);
    out.integer(tokens[n]);
  }
  out.close('}');
  out.quotedKey(R"("api_usd":)");
  out.optionalString(apiUSD);
  out.quotedKey(R"("tokens_without_api_price":)");
  out.integer(tokensWithoutAPIPrice);
  out.quotedKey(R"("agent_mode":)");
  out.optionalString(agentMode);
  out.quotedKey(R"("rate":)");
  money(rate);
  out.quotedKey(R"("time_amount":)");
  money(timeAmount);
  out.quotedKey(R"("usage_amount":)");
  money(usageAmount);
  out.quotedKey(R"("amount":)");
  money(amount);
  out.quotedKey(R"("reimbursable":)");
  out.boolean(reimbursable);
  out.close('}');
}

PyDecimal WeightedLine::weight(std::string_view item) const {
  return item == "agent_usage" ? usageWeight : PyDecimal(line.billedMillis);
}

bool idBefore(const Line& a, const Line& b) {
  if (!a.idEntry || !b.idEntry) return b.idEntry.has_value() && !a.idEntry;
  if (a.who != b.who) return pyLess(a.who, b.who);
  // Dates have one width, so the ids compare as their dates and then their entries' ids.
  if (a.who != "expense" && a.day != b.day) return a.day < b.day;
  return pyLess(*a.idEntry, *b.idEntry);
}

namespace {

__extension__ typedef unsigned __int128 Wide;

using Parts = std::vector<std::pair<Line*, PyDecimal>>;
using Shares = std::vector<std::pair<Line*, std::int64_t>>;

// The weights as the sharing uses them: all zero gives the whole weight to the first part.
std::vector<PyDecimal> shareWeights(const Parts& parts, PyDecimal& total) {
  std::vector<PyDecimal> weights;
  weights.reserve(parts.size());
  total = PyDecimal::zero();
  for (const auto& [line, weight] : parts) {
    weights.push_back(weight);
    total += weight;
  }
  if (total.isZero()) {
    std::fill(weights.begin(), weights.end(), PyDecimal::zero());
    weights.front() = PyDecimal::one();
    total = PyDecimal::one();
  }
  return weights;
}

// The floors handed out, then the leftover cents one each by the largest
// remainder, equal ones to the smaller id, then to the earlier part.
template <typename Remainder>
Shares largestRemainder(std::int64_t cents, const Parts& parts, std::vector<std::int64_t>& shares,
                        const std::vector<Remainder>& remainders) {
  std::int64_t leftover = cents;
  for (const std::int64_t cut : shares) leftover -= cut;
  std::vector<std::size_t> order(parts.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    if (remainders[a] != remainders[b]) return remainders[a] > remainders[b];
    return idBefore(*parts[a].first, *parts[b].first);
  });
  const auto extra = static_cast<std::size_t>(std::clamp<std::int64_t>(leftover, 0, std::ssize(parts)));
  for (std::size_t n = 0; n < extra; ++n) ++shares[order[n]];
  Shares result;
  result.reserve(parts.size());
  for (std::size_t n = 0; n < parts.size(); ++n) result.emplace_back(parts[n].first, shares[n]);
  return result;
}

constexpr int decimalDigits = static_cast<int>(PyDecimal::precision);
// 10^38 is the largest power of ten in 128 bits.
constexpr int widestScale = 38;

Wide pow10(int n) {
  Wide value = 1;
  while (n-- > 0) value *= 10;
  return value;
}

// The share in 128-bit integers, giving what the decimals give: every
// product and sum below 10^28 is exact there too, and each quotient is
// rounded, half to even, to the 28 significant digits the decimal division
// keeps, so remainders that the decimals round apart or together compare
// the same way. Weights with decimals (US dollars) are scaled alike to
// whole numbers, which leaves every quotient as it was. Nothing when a
// weight is negative or a step would not fit; the decimals then do it.
std::optional<Shares> integerShare(std::int64_t cents, const Parts& parts) {
  if (cents < 0) return std::nullopt;
  const Wide limit = pow10(decimalDigits);
  std::int64_t lowest = 0;
  for (const auto& [line, weight] : parts) lowest = std::min(lowest, weight.exponent);
  std::vector<Wide> weights;
  weights.reserve(parts.size());
  Wide total = 0;
  for (const auto& [line, weight] : parts) {
    const auto whole = weight.coefficient.uint64();
    if (weight.negative || weight.exponent < -decimalDigits || !whole) return std::nullopt;
    const std::int64_t shift = weight.exponent - lowest;
    if (*whole != 0 && (shift >= decimalDigits || *whole >= limit / pow10(static_cast<int>(shift)))) {
      return std::nullopt;
    }
    weights.push_back(*whole == 0 ? 0 : *whole * pow10(static_cast<int>(shift)));
    total += weights.back();
    if (total >= limit) return std::nullopt;
  }
  if (total == 0) {
    weights.front() = 1;
    total = 1;
  }
  const auto amount = static_cast<Wide>(cents);
  std::vector<std::int64_t> shares(parts.size(), 0);
  std::vector<Wide> fractions(parts.size(), 0);
  std::vector<int> scales(parts.size(), 0);
  int widest = 0;
  for (std::size_t n = 0; n < parts.size(); ++n) {
    if (weights[n] != 0 && amount > (limit - 1) / weights[n]) return std::nullopt;
    const Wide product = amount * weights[n];
    if (product == 0) continue;
    // The quotient's first digit stands at 10^adjusted; 28 digits keep `scale` decimals.
    int adjusted = 0;
    if (Wide whole = product / total; whole > 0) {
      while (whole >= 10) {
        whole /= 10;
        ++adjusted;
      }
    } else {
      for (Wide scaled = product; scaled < total; scaled *= 10) --adjusted;
    }
    const int scale = decimalDigits - 1 - adjusted;
    if (scale > widestScale) return std::nullopt;
    const Wide unit = pow10(scale);
    // product × unit ÷ total by long division, ten digits a step: the rest
    // stays below the total, under 10^28, so each step fits in 128 bits
    // where the whole product × unit would not.
    Wide rounded = product / total;
    Wide rest = product % total;
    for (int left = scale; left > 0; left -= 10) {
      const Wide step = pow10(std::min(left, 10));
      rest *= step;
      rounded = rounded * step + rest / total;
      rest %= total;
    }
    if (rest > total - rest || (rest == total - rest && rounded % 2 == 1)) ++rounded;
    shares[n] = static_cast<std::int64_t>(rounded / unit);
    fractions[n] = rounded % unit;
    scales[n] = scale;
    widest = std::max(widest, scale);
  }
  for (std::size_t n = 0; n < parts.size(); ++n) fractions[n] *= pow10(widest - scales[n]);
  return largestRemainder(cents, parts, shares, fractions);
}

}  // namespace

Shares decimalShare(std::int64_t cents, const Parts& parts) {
  if (parts.empty()) return {};
  PyDecimal total;
  const std::vector<PyDecimal> weights = shareWeights(parts, total);
  const PyDecimal amount(cents);
  std::vector<std::int64_t> shares;
  std::vector<PyDecimal> remainders;
  for (const PyDecimal& weight : weights) {
    const PyDecimal exact = amount * weight / total;
    shares.push_back(exact.truncated());
    remainders.push_back(exact - PyDecimal(shares.back()));
  }
  return largestRemainder(cents, parts, shares, remainders);
}

Shares share(std::int64_t cents, const Parts& parts) {
  if (parts.empty()) return {};
  if (auto shares = integerShare(cents, parts)) return std::move(*shares);
  return decimalShare(cents, parts);
}

const Billing::Effective* TermsOf::operator()(const Entry& entry) {
  if (!Billing::billable(entry)) return nullptr;
  const Billing::TextIdentities<2> texts{entry.client.identity(), entry.project.identity()};
  // Addresses end in zero bits, and the slots look at the low bits first.
  const std::size_t hash = Billing::TextIdentitiesHash()(texts) * 0x9e3779b97f4a7c15U >> 16;
  auto found = slots_.find(hash, [&](std::uint32_t position) { return known_[position].first == texts; });
  if (!found) {
    found = static_cast<std::uint32_t>(known_.size());
    known_.emplace_back(texts, Billing::effective(stored_, entry.client, entry.project));
    slots_.insert(hash, *found);
  }
  return &known_[*found].second;
}

const Day& LocalDays::of(std::int64_t millis) {
  // The local day follows from the offset alone: the same number, the same day.
  const std::int64_t seconds = floorDiv(millis, 1000);
  const std::int64_t number = floorDiv(seconds + zone_->offsetSeconds(seconds), 24 * 60 * 60);
  if (number_ != number) {
    day_ = Day::local(millis, *zone_);
    next_ = day_.adding(1).midnight(*zone_);
    number_ = number;
  }
  return day_;
}

std::int64_t LocalDays::after(const Day& day) {
  return number_ && day == day_ ? next_ : day.adding(1).midnight(*zone_);
}

Pieces::Pieces(std::int64_t start, std::int64_t end, LocalDays& days)
    : end_(withinCalendar(end)), days_(&days), first_(from(days.of(start), start)) {}

Piece Pieces::from(const Day& day, std::int64_t start) const {
  const std::int64_t next = days_->after(day);
  return {day, start, next >= end_ ? end_ : next};
}

Pieces::Iterator& Pieces::Iterator::operator++() {
  // Only the last piece reaches the end: the others stop short at a midnight.
  if (piece_.end == pieces_->end_) {
    done_ = true;
  } else {
    piece_ = pieces_->from(piece_.day.adding(1), piece_.end);
  }
  return *this;
}

std::string_view folderName(std::string_view path) {
  while (path.size() > 1 && path.back() == '/') path.remove_suffix(1);
  if (path == "/") return "";
  std::string_view last;
  for (std::size_t start = 0; start <= path.size();) {
    const std::size_t stop = std::min(path.find('/', start), path.size());
    if (stop > start) last = path.substr(start, stop - start);
    start = stop + 1;
  }
  return last;
}

bool isGenericBranch(std::string_view branch) {
  const auto generic = [](std::string_view name) {
    return std::find(genericBranches.begin(), genericBranches.end(), name) != genericBranches.end();
  };
  if (!std::all_of(branch.begin(), branch.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
    return generic(unicode::lowercased(unicode::trimmed(branch)));
  }
  // Plain ASCII needs no Unicode tables: its white space is tab to carriage
  // return and space, and lower-casing maps A-Z alone.
  const auto space = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
  while (!branch.empty() && space(branch.front())) branch.remove_prefix(1);
  while (!branch.empty() && space(branch.back())) branch.remove_suffix(1);
  std::array<char, 8> lower;
  if (branch.size() > lower.size()) return false;
  std::transform(branch.begin(), branch.end(), lower.begin(),
                 [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
  return generic({lower.data(), branch.size()});
}

std::string_view agentDescription(Text task, Text branch, Text folder, Text project) {
  if (task && !task->empty()) return *task;
  if (branch && !branch->empty() && !isGenericBranch(*branch)) return *branch;
  if (project && !project->empty()) return "";
  if (folder && !folder->empty()) return folderName(*folder);
  return "";
}

}  // namespace pendrel::ReportRows
