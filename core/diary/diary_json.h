// Reading the diary's JSON records: members of fixed types, required or optional, matched by key name.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/engine/base/json.h"

// Every failure is EngineError::invalid naming the key, such as
// "\"start\" must be an integer". A member that is missing or null counts as
// absent: a required one fails, an optional one reads as nothing.
namespace pendrel::DiaryJSON {

// The value itself when it is an object; else "A diary <what> must be a JSON object".
const JSON& object(const JSON& value, std::string_view what);
std::string string(const JSON& object, std::string_view key);
std::optional<std::string> optionalString(const JSON& object, std::string_view key);
std::int64_t integer(const JSON& object, std::string_view key);
std::optional<std::int64_t> optionalInteger(const JSON& object, std::string_view key);
// The elements of an array member, or nothing when it is absent.
const JSON::Array* optionalArray(const JSON& object, std::string_view key);

}  // namespace pendrel::DiaryJSON
