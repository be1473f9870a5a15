// writeText: the one JSON text form handed over a piece at a time, for documents too large to hold whole.
#pragma once

#include <functional>
#include <optional>
#include <string_view>

#include "core/engine/base/json.h"

namespace pendrel {

// The text of value.pythonText(indent, ensureASCII), handed to `sink` in
// pieces of about 64 KiB as it is written.
void writeText(const JSON& value, std::optional<int> indent, bool ensureASCII,
               const std::function<void(std::string_view)>& sink);

}  // namespace pendrel
