// Log: reading the fields agents share (texts, counts, token usage) and turning them into entries columns.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/agents/import_row.h"
#include "core/engine/base/json.h"
#include "core/engine/base/json_tape.h"
#include "core/engine/ledger/store.h"

namespace pendrel::Log {

using Columns = Store::EntryFields;
// Token counts in the order of tokenFields.
using TokenCounts = std::array<std::int64_t, 4>;

// The largest token count a history may give; larger ones are not counts.
inline constexpr std::int64_t largestCount = 1000000000000;

inline constexpr std::array<const char*, 4> tokenFields = {"input", "cached", "cache_write", "output"};

// The value when it is an object, else an empty object; no copy is made, so
// the result lives as long as the argument (or for ever).
const JSON& obj(const JSON& value);
// The untrimmed string of a string value that is not blank after trimming.
std::optional<std::string> text(const JSON& value);
// The same without a copy: valid as long as the value.
std::optional<std::string_view> textView(const JSON& value);
// A JSON integer from 0 to 10^12 inclusive; anything else is 0.
std::int64_t number(const JSON& value);
// The same four of a value on a tape.
JSONView obj(JSONView value);
std::optional<std::string> text(JSONView value);
std::optional<std::string_view> textView(JSONView value);
std::int64_t number(JSONView value);
// The moment a value gives, as Values::parseAt reads it in UTC.
std::optional<std::int64_t> moment(JSONView value);

// Exactly provider, session, folder (canonical), branch and the task of the branch.
Columns metadata(const std::string& provider, const std::optional<std::string>& session,
                 const std::optional<std::string>& folder, const std::optional<std::string>& branch);
// An absolute folder with links, "~", "." and ".." resolved; nothing for a
// relative one. Resolutions are cached process-wide (up to 2049 folders).
std::optional<std::string> canonicalFolder(const std::optional<std::string>& folder);
// [input, cached, cache_write, output]. For "claude" the four usage members as
// they are; for other agents the cached and cache-write counts are taken out
// of input_tokens, each at most what is left of it.
TokenCounts normalizedUsage(const JSON& usage, const std::string& provider);
TokenCounts normalizedUsage(JSONView usage, const std::string& provider);
// The same from what number() gives for each member of the usage object.
template <class Count>
TokenCounts normalizedCounts(const Count& count, const std::string& provider) {
  if (provider == "claude") {
    return {count("input_tokens"), count("cache_read_input_tokens"), count("cache_creation_input_tokens"),
            count("output_tokens")};
  }
  const std::int64_t input = count("input_tokens");
  const std::int64_t cached = std::min(count("cached_input_tokens"), input);
  const std::int64_t written = std::min(count("cache_write_input_tokens"), input - cached);
  return {input - cached - written, cached, written, count("output_tokens")};
}
// Columns by their place among the entries columns (other keys dropped), for
// columns set on many rows: setting them then looks up no names.
using PlacedColumns = std::vector<std::pair<std::size_t, SQLValue>>;
PlacedColumns placed(const Columns& columns);
// The placed columns, set on a row being built.
void setColumns(ImportRow::Builder& row, const PlacedColumns& columns);
// The four token columns of the counts.
Columns tokens(const TokenCounts& counts);
// The same, set on a row being built.
void setTokens(ImportRow::Builder& row, const TokenCounts& counts);
// The maps combined in order; a later value wins.
Columns merged(std::initializer_list<Columns> maps);

}  // namespace pendrel::Log
