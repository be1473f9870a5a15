// H: value readers, literal texts and digests, and the one builder of harness usage rows.
#include "core/agents/harness_values.h"

#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "core/agents/log_values.h"
#include "core/engine/base/json_repr.h"
#include "core/engine/base/text.h"
#include "core/engine/base/values.h"
#include "core/platform/sha1.h"
#include "core/platform/unicode.h"

namespace pendrel::H {
namespace {

constexpr std::int64_t largestMillis = 100000000000000;
// Numbers below this are seconds, not milliseconds.
constexpr std::int64_t smallestMillis = 100000000000;
constexpr double largestCost = 1000000;

std::optional<std::int64_t> millisOf(double seconds) {
  if (!std::isfinite(seconds) || seconds <= 0 || seconds > static_cast<double>(largestMillis)) return std::nullopt;
  if (seconds < static_cast<double>(smallestMillis)) seconds *= 1000;
  return static_cast<std::int64_t>(std::trunc(seconds));
}

// One or more digits, optionally "." and one or more digits.
bool isPlainNumber(std::string_view text) {
  const std::size_t point = text.find('.');
  const auto digits = [](std::string_view part) {
    return !part.empty() && std::all_of(part.begin(), part.end(), [](char c) { return c >= '0' && c <= '9'; });
  };
  if (point == std::string_view::npos) return digits(text);
  return digits(text.substr(0, point)) && digits(text.substr(point + 1));
}

std::optional<std::int64_t> millisOfText(const std::string& raw) {
  const std::string text = pythonStripped(raw);
  if (text.empty()) return std::nullopt;
  if (isPlainNumber(text)) {
    char* end = nullptr;
    const double number = std::strtod(text.c_str(), &end);
    if (end != text.c_str() + text.size()) return std::nullopt;
    return millisOf(number);
  }
  std::string iso = text;
  if (iso.ends_with('Z')) iso.replace(iso.size() - 1, 1, "+00:00");
  if (const auto blank = iso.find(' '); blank != std::string::npos) iso[blank] = 'T';
  if (const auto at = Values::parseAt(iso, TimeZone::utc())) return at;
  return Values::parseAt(text, TimeZone::utc());
}

}  // namespace

std::int64_t count(const JSON& value) {
  if (value.kind() == JSON::Kind::integer) return Log::number(value);
  if (value.kind() == JSON::Kind::real) {
    const double truncated = std::trunc(*value.doubleValue());
    if (std::isfinite(truncated) && truncated >= 0 && truncated <= static_cast<double>(Log::largestCount)) {
      return static_cast<std::int64_t>(truncated);
    }
  }
  return 0;
}

std::int64_t count(const SQLValue& value) { return count(value.json()); }

std::int64_t pick(const JSON& object, std::initializer_list<std::string_view> keys) {
  if (object.kind() != JSON::Kind::object) return 0;
  for (const std::string_view key : keys) {
    const JSON& member = object[key];
    if (!member.isNull()) return count(member);
  }
  return 0;
}

std::optional<std::string> text(const JSON& value) {
  const std::string* string = value.string();
  if (string == nullptr) return std::nullopt;
  std::string trimmed = pythonStripped(*string);
  if (trimmed.empty()) return std::nullopt;
  return trimmed;
}

std::optional<std::string> text(const SQLValue& value) { return text(value.json()); }

JSON obj(const JSON& value) { return Log::obj(value); }

std::optional<std::string> cost(const JSON& value) {
  if (value.kind() != JSON::Kind::integer && value.kind() != JSON::Kind::real) return std::nullopt;
  return cost(*value.doubleValue());
}

std::optional<std::string> cost(double value) {
  if (!std::isfinite(value) || value < 0 || value > largestCost) return std::nullopt;
  char fixed[64];
  std::snprintf(fixed, sizeof fixed, "%.10f", value);
  char* end = nullptr;
  const double rounded = std::strtod(fixed, &end);
  return JSON::pythonFloat(*end == '\0' ? rounded : value);
}

std::optional<std::string> cost(const SQLValue& value) { return cost(value.json()); }

std::optional<std::int64_t> millis(const JSON& value) {
  switch (value.kind()) {
    case JSON::Kind::integer: {
      const std::int64_t n = *value.intValue();
      if (n < 1 || n > largestMillis) return std::nullopt;
      return n < smallestMillis ? n * 1000 : n;
    }
    case JSON::Kind::real: return millisOf(*value.doubleValue());
    case JSON::Kind::string: return millisOfText(*value.string());
    default: return std::nullopt;
  }
}

std::optional<std::int64_t> millis(const SQLValue& value) { return millis(value.json()); }

std::optional<std::int64_t> mtime(const std::string& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return std::nullopt;
  const double seconds =
      static_cast<double>(info.st_mtim.tv_sec) + static_cast<double>(info.st_mtim.tv_nsec) * 1e-9;
  return static_cast<std::int64_t>(std::trunc(seconds * 1000));
}

SQLValue session(const std::optional<std::string>& text) { return text ? SQLValue(*text) : SQLValue(); }

JSON countsJSON(const std::vector<std::pair<std::string, std::int64_t>>& pairs) {
  JSON::Object members;
  for (const auto& [key, number] : pairs) members.emplace_back(key, number);
  return JSON(std::move(members));
}

std::string literalText(const JSON& value) { return representation(value, InfinityText::python); }

std::string stringText(const JSON& value) {
  if (const std::string* string = value.string()) return *string;
  return literalText(value);
}

JSON sortedKeys(const JSON& value) {
  if (const JSON::Array* elements = value.arrayValue()) {
    JSON::Array sorted;
    sorted.reserve(elements->size());
    for (const JSON& element : *elements) sorted.push_back(sortedKeys(element));
    return JSON(std::move(sorted));
  }
  if (const JSON::Object* members = value.pairs()) {
    JSON::Object sorted;
    sorted.reserve(members->size());
    for (const auto& [key, member] : *members) sorted.emplace_back(key, sortedKeys(member));
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const JSON::Pair& a, const JSON::Pair& b) { return pyLess(a.first, b.first); });
    return JSON(std::move(sorted));
  }
  return value;
}

std::string digest(const std::vector<JSON>& values) {
  const std::string printed = sortedKeys(JSON(JSON::Array(values))).pythonText(std::nullopt, true);
  return SHA1::hex(printed).substr(0, 20);
}

std::optional<std::string> prefixed(const std::optional<std::string>& provider,
                                    const std::optional<std::string>& model, const std::vector<std::string>& ignore) {
  if (!model || model->empty() || !provider || provider->empty()) return model;
  if (model->find('/') != std::string::npos) return model;
  const std::string lower = unicode::lowercased(*provider);
  if (std::find(ignore.begin(), ignore.end(), lower) != ignore.end()) return model;
  return lower + "/" + *model;
}

std::optional<std::string> stripSuffixes(const std::optional<std::string>& text,
                                         std::initializer_list<std::string_view> suffixes) {
  if (!text) return text;
  for (const std::string_view suffix : suffixes) {
    if (text->ends_with(suffix)) return text->substr(0, text->size() - suffix.size());
  }
  return text;
}

std::optional<ImportItem> usage(const std::string& harness, const Call& call) {
  const Counts& counts = call.counts;
  const std::int64_t prompt = counts.input + counts.cached + counts.cacheWrite;
  const std::int64_t sum = prompt + counts.output + call.extra;
  std::int64_t extra = call.extra;
  if (call.total && *call.total != 0 && *call.total > sum) extra += *call.total - sum;
  if (!call.at) return std::nullopt;
  const std::int64_t output = counts.output + extra;
  if (counts.input == 0 && counts.cached == 0 && counts.cacheWrite == 0 && output == 0 && !call.recorded) {
    return std::nullopt;
  }
  Log::Columns row = Log::merged({Log::metadata(harness, std::nullopt, call.folder, call.branch),
                                  Log::tokens({counts.input, counts.cached, counts.cacheWrite, output})});
  row["session"] = call.session;
  row["id"] = "harness:" + harness + ":" + call.key;
  row["kind"] = "usage";
  row["at"] = *call.at;
  row["model"] = call.model && !call.model->empty() ? *call.model : std::string("unknown");
  row["prompt_tokens"] = prompt;
  row["reasoning"] = std::max(call.reasoning, extra);
  row["recorded_usd"] = SQLValue(call.recorded);
  return ImportItem::entry(std::move(row));
}

bool hasTokens(const ImportItem& item) {
  const auto* entry = std::get_if<ImportItem::Entry>(&item.value);
  if (entry == nullptr) return false;
  for (const char* field : Log::tokenFields) {
    const auto found = entry->row.find(field);
    if (found && found->intValue().value_or(0) != 0) return true;
  }
  return false;
}

}  // namespace pendrel::H

namespace pendrel::AgentLogs {

std::string valueText(const SQLValue& value) {
  switch (value.kind()) {
    case SQLValue::Kind::integer: return std::to_string(*value.intValue());
    case SQLValue::Kind::real: return JSON::pythonFloat(*value.real());
    case SQLValue::Kind::text: return *value.text();
    case SQLValue::Kind::null: return "None";
    case SQLValue::Kind::blob: break;
  }
  std::string out = "b'";
  for (const std::uint8_t byte : *value.blob()) {
    char escaped[5];
    std::snprintf(escaped, sizeof escaped, "\\x%02x", static_cast<unsigned>(byte));
    out += escaped;
  }
  return out + "'";
}

}  // namespace pendrel::AgentLogs
