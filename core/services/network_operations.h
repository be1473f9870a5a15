// NetworkOperations: the engine operations that reach OpenRouter and Toggl Track, and how they find a credential.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/engine/base/json.h"
#include "core/engine/operation.h"

namespace pendrel::NetworkOperations {

// The operations in table order; built once on first use.
const std::vector<EngineOperation>& all();

// The credential of one call, first match wins: a "key" parameter as given
// (even empty; a number as its text); else the call's input bytes as UTF-8
// (bad sequences as U+FFFD) cut to 1024 grapheme clusters; else the named
// environment variable ("" when unset); else "". Nothing is trimmed here.
// Throws only "key must be a string".
std::string secret(const JSON& params, const OperationContext& context,
                   const std::optional<std::string_view>& environment);

}  // namespace pendrel::NetworkOperations
