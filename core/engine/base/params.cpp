// Params: typed reading of an operation's JSON parameters.
#include "core/engine/base/params.h"

#include <algorithm>
#include <charconv>

#include "core/engine/base/error.h"
#include "core/engine/base/text.h"

namespace pendrel {

namespace {

thread_local ParamsReadLog* currentLog = nullptr;

EngineError mistyped(std::string_view key, std::string_view what) {
  return EngineError::invalid(std::string(key) + std::string(what));
}

// An optional "+" or "-" and ASCII digits, within 64 bits.
std::optional<std::int64_t> parseInteger(std::string_view text) {
  const bool plus = !text.empty() && text.front() == '+';
  const bool minus = !text.empty() && text.front() == '-';
  const std::string_view digits = text.substr(plus || minus ? 1 : 0);
  if (digits.empty() || !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    return std::nullopt;
  }
  // from_chars reads a leading "-" but not a "+".
  const std::string_view number = plus ? digits : text;
  std::int64_t value = 0;
  auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
  if (error != std::errc() || end != number.data() + number.size()) return std::nullopt;
  return value;
}

}  // namespace

std::optional<std::string> Params::string(std::string_view key) const {
  ParamsReadLog::note(key);
  const JSON& value = json[key];
  switch (value.kind()) {
    case JSON::Kind::null: return std::nullopt;
    case JSON::Kind::string: return *value.string();
    case JSON::Kind::integer: return std::to_string(*value.intValue());
    case JSON::Kind::real: return JSON::pythonFloat(*value.doubleValue());
    default: throw mistyped(key, " must be a string");
  }
}

std::string Params::required(std::string_view key) const {
  std::optional<std::string> text = string(key);
  if (!text) throw mistyped(key, " is required");
  return *std::move(text);
}

std::optional<std::int64_t> Params::integer(std::string_view key) const {
  ParamsReadLog::note(key);
  const JSON& value = json[key];
  std::optional<std::int64_t> number;
  switch (value.kind()) {
    case JSON::Kind::null: return std::nullopt;
    case JSON::Kind::integer:
    case JSON::Kind::real: number = value.intValue(); break;
    case JSON::Kind::string: number = parseInteger(pythonStripped(*value.string())); break;
    default: break;
  }
  if (!number) throw mistyped(key, " must be an integer");
  return number;
}

bool Params::boolean(std::string_view key) const {
  ParamsReadLog::note(key);
  const JSON& value = json[key];
  if (value.isNull()) return false;
  if (std::optional<bool> flag = value.boolValue()) return *flag;
  throw mistyped(key, " must be true or false");
}

std::optional<std::vector<std::string>> Params::strings(std::string_view key) const {
  ParamsReadLog::note(key);
  const JSON& value = json[key];
  if (value.isNull()) return std::nullopt;
  if (const std::string* single = value.string()) return std::vector<std::string>{*single};
  const JSON::Array* items = value.arrayValue();
  if (!items) throw mistyped(key, " must be a list of strings");
  std::vector<std::string> texts;
  texts.reserve(items->size());
  for (const JSON& item : *items) {
    const std::string* text = item.string();
    if (!text) throw mistyped(key, " must be a list of strings");
    texts.push_back(*text);
  }
  return texts;
}

bool Params::has(std::string_view key) const {
  ParamsReadLog::note(key);
  const JSON::Object* pairs = json.pairs();
  return pairs && std::any_of(pairs->begin(), pairs->end(), [key](const JSON::Pair& pair) { return pair.first == key; });
}

const JSON& Params::value(std::string_view key) const {
  ParamsReadLog::note(key);
  return json[key];
}

ParamsReadLog::ParamsReadLog() : outer_(currentLog) { currentLog = this; }

ParamsReadLog::~ParamsReadLog() { currentLog = outer_; }

void ParamsReadLog::note(std::string_view key) {
  if (currentLog && !currentLog->keys_.contains(key)) currentLog->keys_.emplace(key);
}

}  // namespace pendrel
