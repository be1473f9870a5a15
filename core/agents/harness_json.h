// Harnesses: the whole-file JSON loader that the document readers share.
#pragma once

#include <string>

#include "core/engine/base/json.h"

namespace pendrel::Harnesses {

// The file parsed as JSON. File errors pass unchanged; any other failure
// (in practice the parser's) is EngineError::invalid with its description.
JSON json(const std::string& path);

}  // namespace pendrel::Harnesses
