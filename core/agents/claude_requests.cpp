// ClaudeRequests: the merge of request copies in memory and, past the bound, in the spill database.
#include "core/agents/claude_requests.h"

#include <algorithm>

namespace pendrel::AgentLogs {
namespace {

// What a request costs beside its own fields: its slots and its share of the list's spare room.
constexpr std::size_t slotBytes = 48;
// What one set of base columns costs in memory.
constexpr std::size_t baseBytes = 512;

const std::string createTable =
    "CREATE TABLE requests (key BLOB PRIMARY KEY, base INTEGER, model BLOB, input INTEGER, cached INTEGER, "
    "cache_write INTEGER, output INTEGER, cache_write_1h INTEGER, reasoning INTEGER, web_searches INTEGER, "
    "fast INTEGER, usd BLOB, at INTEGER, start INTEGER, finish INTEGER, dedupe BLOB, replica INTEGER)";

// The same merge as ClaudeRequests::merge, done by SQLite on a key already held.
const std::string upsertRequest =
    "INSERT INTO requests VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?) ON CONFLICT (key) DO UPDATE SET "
    "start = coalesce(excluded.start, start), finish = max(finish, excluded.finish), "
    "input = max(input, excluded.input), cached = max(cached, excluded.cached), "
    "cache_write = max(cache_write, excluded.cache_write), output = max(output, excluded.output), "
    "cache_write_1h = max(cache_write_1h, excluded.cache_write_1h), reasoning = max(reasoning, excluded.reasoning), "
    "web_searches = max(web_searches, excluded.web_searches), fast = fast OR excluded.fast, "
    "usd = CASE WHEN usd IS NULL OR length(usd) = 0 THEN excluded.usd ELSE usd END, "
    "replica = replica AND excluded.replica";

const std::string selectRequests =
    "SELECT key, base, model, input, cached, cache_write, output, cache_write_1h, reasoning, web_searches, fast, usd, "
    "at, start, finish, dedupe, replica FROM requests ORDER BY rowid";

void bindOptional(PreparedStatement& statement, int index, const std::optional<std::string_view>& bytes) {
  if (bytes) {
    statement.bindBlob(index, *bytes);
  } else {
    statement.bind(index, SQLValue());
  }
}

std::optional<std::string_view> usdOf(const ClaudeDetail& detail) {
  if (const std::string* text = detail.recordedUSD.text()) return *text;
  return std::nullopt;
}

}  // namespace

ClaudeRequests::ClaudeRequests(SpillDatabase& spill, std::size_t heldBytes) : spill_(spill), bound_(heldBytes) {}

void ClaudeRequests::add(const RequestCopy& copy) {
  if (spilled_) {
    upsert({copy.key, nullptr, copy.model, copy.counts, copy.detail, copy.at, copy.start, copy.at, copy.dedupeKey,
            copy.replica},
           copy.base);
    return;
  }
  const std::size_t hash = std::hash<std::string_view>()(copy.key);
  const auto sameKey = [&](std::uint32_t position) {
    return text(held_[position].keyAt, held_[position].keyLength) == copy.key;
  };
  if (const auto known = slots_.find(hash, sameKey)) {
    merge(held_[*known], copy);
  } else {
    slots_.insert(hash, static_cast<std::uint32_t>(held_.size()));
    hold(copy);
    ++count_;
  }
  if (heldBytes() > bound_) spillHeld();
}

std::uint32_t ClaudeRequests::keep(std::string_view text) {
  const auto at = static_cast<std::uint32_t>(texts_.size());
  texts_.append(text);
  return at;
}

void ClaudeRequests::hold(const RequestCopy& copy) {
  Held& held = held_.emplace_back();
  held.counts = copy.counts;
  held.cacheWrite1h = copy.detail.cacheWrite1h;
  held.reasoning = copy.detail.reasoning;
  held.webSearches = copy.detail.webSearches;
  held.fast = !copy.detail.tier.isNull();
  if (const auto usd = usdOf(copy.detail)) {
    held.hasUSD = true;
    held.usdAt = keep(*usd);
    held.usdLength = static_cast<std::uint32_t>(usd->size());
  }
  held.at = copy.at;
  held.end = copy.at;
  held.hasStart = copy.start.has_value();
  held.start = copy.start.value_or(0);
  held.keyAt = keep(copy.key);
  held.keyLength = static_cast<std::uint32_t>(copy.key.size());
  if (copy.dedupeKey) {
    held.hasDedupe = true;
    held.dedupeAt = keep(*copy.dedupeKey);
    held.dedupeLength = static_cast<std::uint32_t>(copy.dedupeKey->size());
  }
  held.replica = copy.replica;
  if (bases_.empty() || bases_.back() != copy.base) {
    bases_.push_back(copy.base);
    sharedBytes_ += baseBytes;
  }
  held.base = static_cast<std::uint32_t>(bases_.size() - 1);
  if (copy.model) {
    auto found = modelNumbers_.find(*copy.model);
    if (found == modelNumbers_.end()) {
      const std::string& kept = models_.emplace_back(*copy.model);
      sharedBytes_ += kept.size() + baseBytes;
      found = modelNumbers_.emplace(kept, static_cast<std::uint32_t>(models_.size())).first;
    }
    held.model = found->second;
  }
}

void ClaudeRequests::merge(Held& held, const RequestCopy& copy) {
  if (copy.start) {
    held.hasStart = true;
    held.start = *copy.start;
  }
  held.end = std::max(held.end, copy.at);
  for (std::size_t i = 0; i < held.counts.size(); ++i) held.counts[i] = std::max(held.counts[i], copy.counts[i]);
  held.cacheWrite1h = std::max(held.cacheWrite1h, copy.detail.cacheWrite1h);
  held.reasoning = std::max(held.reasoning, copy.detail.reasoning);
  held.webSearches = std::max(held.webSearches, copy.detail.webSearches);
  if (!held.fast) held.fast = !copy.detail.tier.isNull();
  if (!held.hasUSD || held.usdLength == 0) {
    if (const auto usd = usdOf(copy.detail)) {
      held.hasUSD = true;
      held.usdAt = keep(*usd);
      held.usdLength = static_cast<std::uint32_t>(usd->size());
    }
  }
  held.replica = held.replica && copy.replica;
}

MergedRequest ClaudeRequests::merged(const Held& held) const {
  MergedRequest request;
  request.key = text(held.keyAt, held.keyLength);
  request.base = bases_[held.base].get();
  if (held.model != 0) request.model = models_[held.model - 1];
  request.counts = held.counts;
  request.detail = {held.cacheWrite1h, held.reasoning, held.webSearches,
                    held.fast ? SQLValue("fast") : SQLValue(),
                    held.hasUSD ? SQLValue(text(held.usdAt, held.usdLength)) : SQLValue()};
  request.at = held.at;
  if (held.hasStart) request.start = held.start;
  request.end = held.end;
  if (held.hasDedupe) request.dedupeKey = text(held.dedupeAt, held.dedupeLength);
  request.replica = held.replica;
  return request;
}

std::size_t ClaudeRequests::heldBytes() const {
  return held_.capacity() * sizeof(Held) + held_.size() * slotBytes + texts_.capacity() + sharedBytes_;
}

void ClaudeRequests::spillHeld() {
  spill_.db().script(createTable);
  spilled_ = true;
  for (const Held& held : held_) upsert(merged(held), bases_[held.base]);
  held_ = {};
  slots_ = {};
  texts_ = {};
  bases_ = {};
  modelNumbers_ = {};
  models_ = {};
  sharedBytes_ = 0;
}

std::int64_t ClaudeRequests::spilledBase(const std::shared_ptr<const Log::PlacedColumns>& base) {
  if (base != lastBase_) {
    ImportRow::Builder row;
    Log::setColumns(row, *base);
    lastBaseNumber_ = spill_.intern(row.row().bytes());
    lastBase_ = base;
  }
  return lastBaseNumber_;
}

void ClaudeRequests::upsert(const MergedRequest& request, const std::shared_ptr<const Log::PlacedColumns>& base) {
  const std::int64_t baseNumber = spilledBase(base);
  PreparedStatement& statement = spill_.statement(upsertRequest);
  const ClaudeDetail& detail = request.detail;
  const std::optional<std::string_view> usd = usdOf(detail);
  statement.bindBlob(1, request.key);
  statement.bind(2, baseNumber);
  bindOptional(statement, 3, request.model);
  for (int i = 0; i < 4; ++i) statement.bind(4 + i, request.counts[static_cast<std::size_t>(i)]);
  statement.bind(8, detail.cacheWrite1h);
  statement.bind(9, detail.reasoning);
  statement.bind(10, detail.webSearches);
  statement.bind(11, detail.tier.isNull() ? 0 : 1);
  bindOptional(statement, 12, usd);
  statement.bind(13, request.at);
  statement.bind(14, SQLValue(request.start));
  statement.bind(15, request.end);
  bindOptional(statement, 16, request.dedupeKey);
  statement.bind(17, request.replica ? 1 : 0);
  statement.run();
}

void ClaudeRequests::forEach(const std::function<void(const MergedRequest&)>& visit) {
  if (!spilled_) {
    for (const Held& held : held_) visit(merged(held));
    return;
  }
  std::int64_t baseNumber = -1;
  Log::PlacedColumns base;
  spill_.statement(selectRequests).run([&](const SQLCursor& row) {
    if (*row.intValue(1) != baseNumber) {
      baseNumber = *row.intValue(1);
      base = Log::placed(ImportRow::fromBytes(spill_.interned(baseNumber)).fields());
    }
    MergedRequest request;
    request.key = *row.blob(0);
    request.base = &base;
    request.model = row.blob(2);
    for (int i = 0; i < 4; ++i) request.counts[static_cast<std::size_t>(i)] = *row.intValue(3 + i);
    const auto usd = row.blob(11);
    request.detail = {*row.intValue(7), *row.intValue(8), *row.intValue(9),
                      *row.intValue(10) != 0 ? SQLValue("fast") : SQLValue(),
                      usd ? SQLValue(*usd) : SQLValue()};
    request.at = *row.intValue(12);
    request.start = row.intValue(13);
    request.end = *row.intValue(14);
    request.dedupeKey = row.blob(15);
    request.replica = *row.intValue(16) != 0;
    visit(request);
  });
}

}  // namespace pendrel::AgentLogs
