// JSONMembers: strict reading of typed members from the core's JSON objects.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "core/engine/base/json.h"

// Members are found by exact key. A member that is missing or null is absent:
// a required one fails, an optional one reads as nothing. Every failure is
// EngineError::invalid naming the key, such as "\"keyword\" must be a string".
namespace pendrel::JSONMembers {

// The value's pairs; EngineError::invalid "<what> must be a JSON object" for any other kind.
const JSON::Object& object(const JSON& value, std::string_view what);

std::string string(const JSON& object, std::string_view key);
std::optional<std::string> optionalString(const JSON& object, std::string_view key);
// An integer as JSON::intValue reads one: a number with a fraction fails.
std::optional<std::int64_t> optionalInteger(const JSON& object, std::string_view key);
bool boolean(const JSON& object, std::string_view key);
std::optional<bool> optionalBoolean(const JSON& object, std::string_view key);
const JSON::Array& array(const JSON& object, std::string_view key);
const JSON::Array* optionalArray(const JSON& object, std::string_view key);
// An object member's pairs, keys verbatim.
const JSON::Object& members(const JSON& object, std::string_view key);
const JSON::Object* optionalMembers(const JSON& object, std::string_view key);
// An object member whose values are all strings, as a map; the first of
// repeated keys wins, as in every lookup of the JSON value.
std::map<std::string, std::string> stringMap(const JSON& object, std::string_view key);
std::optional<std::map<std::string, std::string>> optionalStringMap(const JSON& object, std::string_view key);

}  // namespace pendrel::JSONMembers
