// H: the harness readers' shared value helpers: tolerant counts, texts, costs and times, literal texts, digests and the usage-row builder.
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/agents/import.h"
#include "core/engine/base/json.h"
#include "core/engine/ledger/sql_value.h"

namespace pendrel::H {

// The four token counts of one model call.
struct Counts {
  std::int64_t input = 0;
  std::int64_t cached = 0;
  std::int64_t cacheWrite = 0;
  std::int64_t output = 0;

  std::array<std::int64_t, 4> array() const { return {input, cached, cacheWrite, output}; }
  bool any() const { return input != 0 || cached != 0 || cacheWrite != 0 || output != 0; }
};

// An integer from 0 to 10^12, or a finite double truncated into that range;
// anything else (texts included) is 0.
std::int64_t count(const JSON& value);
std::int64_t count(const SQLValue& value);
// count() of the first key whose member is present and not null; 0 when none is.
std::int64_t pick(const JSON& object, std::initializer_list<std::string_view> keys);
// A string trimmed, when not empty after trimming.
std::optional<std::string> text(const JSON& value);
std::optional<std::string> text(const SQLValue& value);
// The value when it is an object, else an empty object.
JSON obj(const JSON& value);
// An agent's own dollar figure from 0 to 1,000,000, rounded through ten
// decimals, as the shortest float text; texts are never parsed.
std::optional<std::string> cost(const JSON& value);
std::optional<std::string> cost(double value);
std::optional<std::string> cost(const SQLValue& value);
// Unix milliseconds: numbers below 10^11 are seconds, up to 10^14 in all;
// digit texts as numbers, other texts as ISO dates or date-times in UTC.
std::optional<std::int64_t> millis(const JSON& value);
std::optional<std::int64_t> millis(const SQLValue& value);
// The file's modification time in Unix milliseconds (links followed).
std::optional<std::int64_t> mtime(const std::string& path);
// Text when present, else null.
SQLValue session(const std::optional<std::string>& text);
// An object of int members in the given order.
JSON countsJSON(const std::vector<std::pair<std::string, std::int64_t>>& pairs);

// The literal text form: None, True, False, digits, float text with inf,
// quoted strings, [a, b], {'k': v}.
std::string literalText(const JSON& value);
// A string unchanged; any other value as its literal text.
std::string stringText(const JSON& value);
// Object members sorted by key at every depth (stable for equal keys).
JSON sortedKeys(const JSON& value);
// The first 20 hexadecimal digits of the SHA-1 of the values as one array,
// keys sorted, printed compactly with ASCII escapes: a stable row key.
std::string digest(const std::vector<JSON>& values);
// The lower-cased provider, "/" and the model; the model unchanged when
// either is empty, the model holds "/", or the provider is one to ignore.
std::optional<std::string> prefixed(const std::optional<std::string>& provider,
                                    const std::optional<std::string>& model,
                                    const std::vector<std::string>& ignore = {});
// The text without the first of the suffixes it ends with.
std::optional<std::string> stripSuffixes(const std::optional<std::string>& text,
                                         std::initializer_list<std::string_view> suffixes);

// What a harness reader knows of one model call.
struct Call {
  std::string key{};
  std::optional<std::int64_t> at{};
  std::optional<std::string> model{};
  SQLValue session{};
  std::optional<std::string> folder{};
  std::optional<std::string> branch{};
  Counts counts{};
  std::int64_t reasoning = 0;
  std::optional<std::string> recorded{};
  // Tokens counted as output on top of counts.output (reasoning reported apart).
  std::int64_t extra = 0;
  // The agent's own total: what it holds beyond the counts is added to extra.
  std::optional<std::int64_t> total{};
};

// The usage row "harness:<harness>:<key>"; nothing without a time, or with
// no token and no recorded cost.
std::optional<ImportItem> usage(const std::string& harness, const Call& call);
// An entry with a non-zero token column.
bool hasTokens(const ImportItem& item);

}  // namespace pendrel::H

namespace pendrel::AgentLogs {

// The text of a SQL value: integer digits, float text, text as it is,
// "None", or b'\xNN...' for a blob.
std::string valueText(const SQLValue& value);

}  // namespace pendrel::AgentLogs
