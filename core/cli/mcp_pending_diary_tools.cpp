// The diary's MCP tool lists: empty until the diary subsystem defines its own.
#include "core/cli/mcp_diary_tools.h"

namespace pendrel {
namespace {

const std::vector<MCPTool>& none() {
  static const std::vector<MCPTool> empty;
  return empty;
}

}  // namespace

// When the diary defines its tools, these lines go and its library joins
// pendrel_cli's link dependencies.
const std::vector<MCPTool>& DiaryOperations::tools() { return none(); }
const std::vector<MCPTool>& DiaryOperations::retroTools() { return none(); }
const std::vector<MCPTool>& DiaryOperations::workspaceTools() { return none(); }

}  // namespace pendrel
