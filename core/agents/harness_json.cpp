// Harnesses: the whole-file JSON loader: file errors apart, every failure becomes EngineError::invalid.
#include "core/agents/harness_json.h"

#include "core/agents/harness_files.h"
#include "core/agents/log_files.h"
#include "core/engine/base/error.h"

namespace pendrel::Harnesses {

JSON json(const std::string& path) {
  try {
    return H::readJSON(path);
  } catch (const Log::FileError&) {
    throw;
  } catch (const EngineError& error) {
    throw EngineError::invalid(error.message());
  } catch (const std::exception& error) {
    throw EngineError::invalid(error.what());
  }
}

}  // namespace pendrel::Harnesses
