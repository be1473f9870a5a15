// DecimalJSON: compact JSON text whose numbers are exact decimals written bare, which the project's printer cannot write.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "core/engine/base/decimal.h"

namespace pendrel::DecimalJSON {

// A JSON string literal of the text.
std::string quoted(std::string_view text);
// "key":value, the value already JSON text.
std::string member(std::string_view key, std::string_view value);
// {a,b} and [a,b] of items already JSON text.
std::string object(const std::vector<std::string>& members);
std::string array(const std::vector<std::string>& items);
// {"label":amount,...} in key order, each amount in plain decimal notation.
std::string amounts(const std::map<std::string, PyDecimal, std::less<>>& values);

}  // namespace pendrel::DecimalJSON
