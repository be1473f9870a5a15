// The diary's MCP tools, which diary connections offer instead of the general table.
#pragma once

#include <vector>

#include "core/cli/mcp_tool.h"

namespace pendrel::DiaryOperations {

// A project diary routine's tools, then its retrospective tools.
const std::vector<MCPTool>& tools();
const std::vector<MCPTool>& retroTools();
// The diary workspace's tools, over every project.
const std::vector<MCPTool>& workspaceTools();

}  // namespace pendrel::DiaryOperations
