// JSONMembers: required and optional members of fixed JSON types.
#include "app/recorder/core/json_members.h"

#include "core/engine/base/error.h"

namespace pendrel::JSONMembers {
namespace {

EngineError mistyped(std::string_view key, std::string_view type) {
  return EngineError::invalid("\"" + std::string(key) + "\" must be " + std::string(type));
}

EngineError missing(std::string_view key) { return EngineError::invalid("\"" + std::string(key) + "\" is missing"); }

template <typename Value>
Value required(std::optional<Value> value, std::string_view key) {
  if (!value) throw missing(key);
  return std::move(*value);
}

template <typename Value>
const Value& required(const Value* value, std::string_view key) {
  if (!value) throw missing(key);
  return *value;
}

}  // namespace

const JSON::Object& object(const JSON& value, std::string_view what) {
  if (!value.pairs()) throw EngineError::invalid(std::string(what) + " must be a JSON object");
  return *value.pairs();
}

std::optional<std::string> optionalString(const JSON& object, std::string_view key) {
  const JSON& member = object[key];
  if (member.isNull()) return std::nullopt;
  if (!member.string()) throw mistyped(key, "a string");
  return *member.string();
}

std::string string(const JSON& object, std::string_view key) { return required(optionalString(object, key), key); }

std::optional<std::int64_t> optionalInteger(const JSON& object, std::string_view key) {
  const JSON& member = object[key];
  if (member.isNull()) return std::nullopt;
  if (const auto number = member.intValue()) return number;
  throw mistyped(key, "an integer");
}

std::optional<bool> optionalBoolean(const JSON& object, std::string_view key) {
  const JSON& member = object[key];
  if (member.isNull()) return std::nullopt;
  if (member.kind() != JSON::Kind::boolean) throw mistyped(key, "true or false");
  return member.boolValue();
}

bool boolean(const JSON& object, std::string_view key) { return required(optionalBoolean(object, key), key); }

const JSON::Array* optionalArray(const JSON& object, std::string_view key) {
  const JSON& member = object[key];
  if (member.isNull()) return nullptr;
  if (!member.arrayValue()) throw mistyped(key, "a list");
  return member.arrayValue();
}

const JSON::Array& array(const JSON& object, std::string_view key) { return required(optionalArray(object, key), key); }

const JSON::Object* optionalMembers(const JSON& object, std::string_view key) {
  const JSON& member = object[key];
  if (member.isNull()) return nullptr;
  if (!member.pairs()) throw mistyped(key, "an object");
  return member.pairs();
}

const JSON::Object& members(const JSON& object, std::string_view key) {
  return required(optionalMembers(object, key), key);
}

std::optional<std::map<std::string, std::string>> optionalStringMap(const JSON& object, std::string_view key) {
  const JSON::Object* pairs = optionalMembers(object, key);
  if (!pairs) return std::nullopt;
  std::map<std::string, std::string> map;
  for (const auto& [name, value] : *pairs) {
    if (!value.string()) throw mistyped(key, "an object of strings");
    map.emplace(name, *value.string());
  }
  return map;
}

std::map<std::string, std::string> stringMap(const JSON& object, std::string_view key) {
  return required(optionalStringMap(object, key), key);
}

}  // namespace pendrel::JSONMembers
