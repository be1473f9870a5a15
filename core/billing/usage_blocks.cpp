// Usage blocks: forming the windows, describing them with rates and projections, and reading the plan limits.
#include "core/billing/usage_blocks.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <deque>
#include <iterator>
#include <limits>
#include <optional>
#include <string_view>
#include <utility>

#include "core/billing/report_tokens.h"
#include "core/engine/base/checked.h"
#include "core/engine/base/day.h"
#include "core/engine/base/error.h"
#include "core/engine/base/ordered.h"
#include "core/engine/ledger/entry_rows.h"
#include "core/engine/ledger/settings.h"

namespace pendrel::Blocks {
namespace {

// Times come from the ledger and the clock from the environment: sums and
// differences near the 64-bit bounds stop at the bounds instead of wrapping.
std::int64_t saturated(__int128 value) {
  constexpr __int128 low = std::numeric_limits<std::int64_t>::min();
  constexpr __int128 high = std::numeric_limits<std::int64_t>::max();
  return static_cast<std::int64_t>(std::clamp(value, low, high));
}

std::int64_t plus(std::int64_t a, std::int64_t b) { return saturated(static_cast<__int128>(a) + b); }
std::int64_t minus(std::int64_t a, std::int64_t b) { return saturated(static_cast<__int128>(a) - b); }

// Milliseconds of a stored reset time given in units of `factor` ms. An
// integer stops at the 64-bit bounds; a real is truncated, and one outside
// the 64-bit range gives none.
std::optional<std::int64_t> millisOf(const JSON& value, std::int64_t factor) {
  constexpr double limit = 9223372036854775807.0;
  if (value.kind() == JSON::Kind::integer) return saturated(static_cast<__int128>(*value.intValue()) * factor);
  const double x = *value.doubleValue() * factor;
  if (!std::isfinite(x) || x >= limit || x < -limit) return std::nullopt;
  return static_cast<std::int64_t>(x);
}

bool isNumber(const JSON& value) { return value.kind() == JSON::Kind::integer || value.kind() == JSON::Kind::real; }

std::optional<std::int64_t> resetTime(const JSON& limit, const JSON& observedAt) {
  const JSON& resetsAt = limit["resets_at"];
  if (isNumber(resetsAt)) {
    const bool seconds =
        resetsAt.kind() == JSON::Kind::integer ? *resetsAt.intValue() < 100000000000 : *resetsAt.doubleValue() < 1e11;
    return millisOf(resetsAt, seconds ? 1000 : 1);
  }
  const JSON& inSeconds = limit["resets_in_seconds"];
  if (isNumber(inSeconds) && observedAt.kind() == JSON::Kind::integer) {
    const auto delay = millisOf(inSeconds, 1000);
    if (delay) return plus(*observedAt.intValue(), *delay);
  }
  return std::nullopt;
}

JSON limitWindow(std::string_view name, const JSON& limit, const JSON& observedAt, std::int64_t now) {
  const auto reset = resetTime(limit, observedAt);
  const bool passed = reset && now >= *reset;
  return JSON::object({{"name", name},
                       {"window_minutes", limit["window_minutes"]},
                       {"used_percent", passed ? JSON(0) : limit["used_percent"]},
                       {"resets_at", JSON::optional(reset)},
                       {"resets_in_minutes", reset && !passed ? JSON(floorDiv(minus(*reset, now), minute)) : JSON()},
                       {"reset_since_observed", passed}});
}

std::optional<JSON> storedLimits(Database& db) {
  try {
    return JSON::parse(Store::setting(db, "codex_rate_limits", "{}"));
  } catch (const SQLiteError&) {
  } catch (const EngineError&) {
  }
  return std::nullopt;
}

}  // namespace

std::string money(const PyDecimal& value) { return value.fixedText(4); }

std::vector<Window> windows(std::vector<Entry> rows) {
  // The bounds first, so that each window's rows are moved into place once.
  std::vector<Window> formed;
  std::vector<std::size_t> firsts;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const std::int64_t at = rows[i].at;
    if (!formed.empty() && at < formed.back().end && minus(at, formed.back().lastAt) < window) {
      formed.back().lastAt = at;
      continue;
    }
    const std::int64_t start = minus(at, floorMod(at, hour));
    formed.push_back({start, plus(start, window), at, at, {}});
    firsts.push_back(i);
  }
  firsts.push_back(rows.size());
  for (std::size_t w = 0; w < formed.size(); ++w) {
    formed[w].entries.reserve(firsts[w + 1] - firsts[w]);
    for (std::size_t i = firsts[w]; i < firsts[w + 1]; ++i) formed[w].entries.push_back(std::move(rows[i]));
  }
  return formed;
}

JSON describe(const Window& block, const std::string& provider, const Catalog& catalog, std::int64_t now) {
  std::array<std::int64_t, 4> sums{};
  Ordered<std::string, std::int64_t> tallies;
  PyDecimal dollars = PyDecimal::zero();
  std::int64_t unpriced = 0;
  for (const Entry& row : block.entries) {
    const std::array<std::int64_t, 4> counts{row.input.value_or(0), row.cached.value_or(0), row.cacheWrite.value_or(0),
                                             row.output.value_or(0)};
    std::int64_t n = 0;
    for (std::size_t i = 0; i < counts.size(); ++i) {
      sums[i] = Checked::add(sums[i], counts[i]);
      n = Checked::add(n, counts[i]);
    }
    std::int64_t& tally = tallies[nonEmpty(row.model).value_or("unknown")];
    tally = Checked::add(tally, n);
    if (const auto value = catalog.quote(row)) {
      dollars += *value;
    } else {
      unpriced = Checked::add(unpriced, n);
    }
  }
  std::int64_t total = 0;
  for (std::int64_t sum : sums) total = Checked::add(total, sum);
  const bool active = block.start <= now && now < block.end;

  const auto ranked = stableSorted(
      tallies.keys(), [&](const std::string& a, const std::string& b) { return *tallies.find(a) > *tallies.find(b); });
  JSON object = JSON::object({{"provider", provider},
                              {"start", block.start},
                              {"end", block.end},
                              {"first_at", block.firstAt},
                              {"last_at", block.lastAt},
                              {"active", active},
                              {"requests", static_cast<std::int64_t>(block.entries.size())},
                              {"tokens", Reports::tokensJSON(sums)},
                              {"total_tokens", total},
                              {"api_value_usd", money(dollars)},
                              {"tokens_without_api_price", unpriced},
                              {"models", JSON::strings(ranked)}});
  if (!active) return object;

  const std::int64_t elapsed = minus(block.lastAt, block.firstAt);
  const std::int64_t remaining = minus(block.end, now);
  object.set("resets_in_minutes", floorDiv(remaining, minute));
  if (elapsed < minute) {
    object.set("burn_rate", nullptr);
    object.set("projection", nullptr);
    return object;
  }
  const PyDecimal perMinute(minute);
  const PyDecimal minutes = PyDecimal(elapsed) / perMinute;
  const PyDecimal tokensPerMinute = PyDecimal(total) / minutes;
  const PyDecimal dollarsPerMinute = dollars / minutes;
  const PyDecimal remainingMinutes = PyDecimal(remaining) / perMinute;
  object.set("burn_rate", JSON::object({{"tokens_per_minute", tokensPerMinute.truncated()},
                                        {"api_value_usd_per_hour", money(dollarsPerMinute * PyDecimal(60))}}));
  object.set("projection",
             JSON::object({{"total_tokens", (PyDecimal(total) + tokensPerMinute * remainingMinutes).truncated()},
                           {"api_value_usd", money(dollars + dollarsPerMinute * remainingMinutes)}}));
  return object;
}

JSON planLimits(Database& db, std::int64_t now) {
  const std::optional<JSON> stored = storedLimits(db);
  JSON limits = JSON::array();
  if (!stored || !stored->pairs() || stored->pairs()->empty()) return limits;
  const JSON& observedAt = (*stored)["observed_at"];
  JSON windows = JSON::array();
  for (const std::string_view name : {"primary", "secondary"}) {
    const JSON& limit = (*stored)[name];
    if (limit.pairs() && isNumber(limit["used_percent"])) windows.append(limitWindow(name, limit, observedAt, now));
  }
  if (windows.arrayValue()->empty()) return limits;
  const JSON& credits = (*stored)["credits"];
  limits.append(JSON::object({{"provider", "codex"},
                              {"observed_at", observedAt},
                              {"plan_type", (*stored)["plan_type"]},
                              {"windows", std::move(windows)},
                              {"credits", credits.pairs() ? credits : JSON()}}));
  return limits;
}

JSON usageBlocks(Database& db, std::int64_t hours, bool activeOnly, std::int64_t now) {
  const std::int64_t rangeStart = minus(now, hours * hour);
  std::vector<std::pair<std::string, std::vector<Entry>>> providers;
  const auto active = db.query(
      "SELECT DISTINCT provider FROM entries WHERE kind = 'usage' AND provider IS NOT NULL AND at > ? AND at <= ?",
      {minus(rangeStart, window), now});
  for (const Row& row : active) {
    const std::string* provider = row[0].text();
    if (!provider) continue;
    // The start of the run of rows (each less than five hours after the one
    // before) that holds rangeStart, so a window opened before the range and
    // reaching into it is formed from its real first row.
    const auto anchor = db.first(
        "SELECT max(at) FROM (SELECT at, at - lag(at) OVER (ORDER BY at) AS gap FROM entries "
        "WHERE kind = 'usage' AND provider = ? AND at <= ?) WHERE gap IS NULL OR gap >= ?",
        {*provider, rangeStart, window});
    const SQLValue& first = (*anchor)[0];
    const std::int64_t lower = first.kind() == SQLValue::Kind::integer ? *first.intValue() : rangeStart;
    // Read in place, into a deque that grows without moving what it holds:
    // a year of rows held as rows first would be copied twice.
    std::deque<Entry> read;
    EntryRows reader;
    db.forEachInPlace(
        "SELECT * FROM entries WHERE kind = 'usage' AND provider = ? AND at >= ? AND at <= ? ORDER BY at",
        {*provider, lower, now}, [&](const SQLCursor& cursor) { reader.read(read.emplace_back(), cursor); });
    providers.emplace_back(*provider, std::vector<Entry>(std::make_move_iterator(read.begin()),
                                                         std::make_move_iterator(read.end())));
  }
  const Catalog catalog(db);
  std::stable_sort(providers.begin(), providers.end(), [](const auto& a, const auto& b) { return a.first < b.first; });

  struct Kept {
    std::int64_t start;
    const std::string* provider;
    JSON block;
  };
  std::vector<Kept> kept;
  for (auto& [provider, rows] : providers) {
    for (const Window& formed : windows(std::move(rows))) {
      if (formed.end <= rangeStart) continue;
      JSON block = describe(formed, provider, catalog, now);
      if (!activeOnly || block["active"] == JSON(true)) kept.push_back({formed.start, &provider, std::move(block)});
    }
  }
  // Byte order of UTF-8 is the order of Unicode scalar values.
  std::stable_sort(kept.begin(), kept.end(), [](const Kept& a, const Kept& b) {
    return a.start != b.start ? a.start > b.start : *b.provider < *a.provider;
  });
  JSON blocks = JSON::array();
  for (Kept& block : kept) blocks.append(std::move(block.block));
  return JSON::object(
      {{"now", now}, {"window_hours", 5}, {"blocks", std::move(blocks)}, {"plan_limits", planLimits(db, now)}});
}

}  // namespace pendrel::Blocks
