// MCPTools::all: the server's own tool table, and the rule properties two of its tools share.
#pragma once

#include <vector>

#include "core/cli/mcp_tool.h"

namespace pendrel::MCPTools {

// The nine properties of create_tracking_rule, which update_tracking_rule
// lists after its id.
const JSON::Object& trackingRuleFields();
// The thirty tools in listing order, built once on first use.
const std::vector<MCPTool>& all();

}  // namespace pendrel::MCPTools
