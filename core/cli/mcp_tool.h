// MCPTool in the server: the shared properties of its own tool table, and each tool's listing entry.
#pragma once

#include "core/engine/engine.h"
#include "core/engine/base/json.h"
#include "core/engine/mcp_tool.h"

namespace pendrel {
namespace MCPTools {

// ("client", a string property naming a client to limit to).
const JSON::Pair& client();
// ("project", a string property naming a project to limit to).
const JSON::Pair& project();
// start, end and period of a reporting range, then the given properties.
JSON::Object range(const JSON::Object& more = {});

}  // namespace MCPTools

namespace MCP {

// The tool's tools/list entry: name, title, description, inputSchema and the
// annotations, whose read-only and destructive hints follow the effect of the
// tool's operation in the table (both false when the table lacks it).
JSON describe(const MCPTool& tool, const OperationTable& table);

}  // namespace MCP
}  // namespace pendrel
