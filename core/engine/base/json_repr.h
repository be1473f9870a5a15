// Python-style views of JSON values: representation texts, type names, truth values, and a copy with one key set.
#pragma once

#include <string>
#include <string_view>

#include "core/engine/base/json.h"

namespace pendrel {

// How an infinite double is written: "Infinity" as the JSON float text has
// it, or "inf" as Python's repr of a float does. NaN is "NaN" either way.
enum class InfinityText { word, python };

// The representation text of a value: None, True, False, integer digits,
// the float text, strings quoted as pythonRepr quotes them (non-ASCII kept),
// [a, b] and {'k': v} with members in stored order.
std::string representation(const JSON& value, InfinityText infinity);

// representation() with infinities as "Infinity".
std::string reprText(const JSON& value);
// A string's own text, unquoted; any other value's reprText.
std::string pythonString(const JSON& value);
// "bool", "int", "float", "str", "list", "dict" or "NoneType".
std::string_view pythonTypeName(const JSON& value);
// For an object: a copy whose first pair with the key holds the value (in
// place), or with the pair appended. Any other value comes back unchanged.
JSON setting(JSON value, std::string_view key, JSON member);

}  // namespace pendrel
