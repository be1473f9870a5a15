// MCPTool: one declared MCP tool over an engine operation, its argument schema and its argument check.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/engine/base/json.h"

namespace pendrel {

// A thin mapping from a tool name and the JSON Schema of its arguments onto
// one engine operation. The subsystems declare their tools with it; the MCP
// server lists and runs them.
struct MCPTool {
  std::string name;
  std::string title;
  std::string description;
  // Argument names with their property schemas, in listing order.
  JSON::Object properties;
  // Arguments that must be present and not null.
  std::vector<std::string> required;
  // The engine operation the tool runs.
  std::string operation;
  // "core", "billing", "admin", "setup" or "diary": connections select tools by it.
  std::string toolset = "core";
  // Argument name to operation parameter name, where the two differ.
  std::map<std::string, std::string> rename;
  // Parameters always passed to the operation, ahead of the caller's.
  JSON::Object fixed;

  // {"type": "object", "properties", "required", "additionalProperties": false}
  JSON inputSchema() const;
  // Checks the "arguments" of a call (null when absent) and returns the
  // operation's parameters: the fixed pairs, then the caller's non-null
  // arguments in their order, renamed. Throws EngineError::invalid with the
  // first failing check's message; the key in it is the caller's spelling.
  JSON operationParams(const JSON& arguments) const;
};

// The builders of property schemas.
namespace MCPTools {

// {"type": "string", ["format"], ["enum"], "description"}
JSON string(std::string description, const std::optional<std::vector<std::string>>& choices = std::nullopt,
            const std::optional<std::string>& format = std::nullopt);
// {"type": "integer", "description"}
JSON integer(std::string description);
// {"type": "boolean", "description"}
JSON boolean(std::string description);
// {"type": "array", "items": {"type": "string"}, "description"}
JSON strings(std::string description);

}  // namespace MCPTools
}  // namespace pendrel
