// Typed members of the diary's JSON records.
#include "core/diary/diary_json.h"

#include "core/engine/base/error.h"

namespace pendrel::DiaryJSON {
namespace {

EngineError mistyped(std::string_view key, std::string_view type) {
  return EngineError::invalid("\"" + std::string(key) + "\" must be " + std::string(type));
}

}  // namespace

const JSON& object(const JSON& value, std::string_view what) {
  if (!value.pairs()) throw EngineError::invalid("A diary " + std::string(what) + " must be a JSON object");
  return value;
}

std::optional<std::string> optionalString(const JSON& object, std::string_view key) {
  const JSON& member = object[key];
  if (member.isNull()) return std::nullopt;
  if (!member.string()) throw mistyped(key, "a string");
  return *member.string();
}

std::string string(const JSON& object, std::string_view key) {
  if (auto text = optionalString(object, key)) return std::move(*text);
  throw mistyped(key, "a string");
}

std::optional<std::int64_t> optionalInteger(const JSON& object, std::string_view key) {
  const JSON& member = object[key];
  if (member.isNull()) return std::nullopt;
  if (const auto number = member.intValue()) return number;
  throw mistyped(key, "an integer");
}

std::int64_t integer(const JSON& object, std::string_view key) {
  if (const auto number = optionalInteger(object, key)) return *number;
  throw mistyped(key, "an integer");
}

const JSON::Array* optionalArray(const JSON& object, std::string_view key) {
  const JSON& member = object[key];
  if (member.isNull()) return nullptr;
  if (!member.arrayValue()) throw mistyped(key, "a list");
  return member.arrayValue();
}

}  // namespace pendrel::DiaryJSON
