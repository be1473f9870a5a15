// MCPTool in the server: the shared properties of its tool table and the listing entry.
#include "core/cli/mcp_tool.h"

namespace pendrel {
namespace MCPTools {

const JSON::Pair& client() {
  static const JSON::Pair pair{"client", string("Limit to this client, by name.")};
  return pair;
}

const JSON::Pair& project() {
  static const JSON::Pair pair{"project", string("Limit to this project, by name.")};
  return pair;
}

JSON::Object range(const JSON::Object& more) {
  static const JSON::Object bounds = {
      {"start", string("First day, in the ledger's time zone. Give it together with end.", std::nullopt, "date")},
      {"end", string("The day after the last day (exclusive).", std::nullopt, "date")},
      {"period", string("The current week or month, when no dates are given.",
                        std::vector<std::string>{"week", "month"})},
  };
  JSON::Object properties = bounds;
  properties.insert(properties.end(), more.begin(), more.end());
  return properties;
}

}  // namespace MCPTools

namespace MCP {

JSON describe(const MCPTool& tool, const OperationTable& table) {
  const auto found = table.find(tool.operation);
  const bool known = found != table.end();
  return JSON::object({{"name", tool.name},
                       {"title", tool.title},
                       {"description", tool.description},
                       {"inputSchema", tool.inputSchema()},
                       {"annotations", JSON::object({{"title", tool.title},
                                                     {"readOnlyHint", known && found->second->effect == Effect::read},
                                                     {"destructiveHint", known && found->second->effect == Effect::guarded},
                                                     {"idempotentHint", true},
                                                     {"openWorldHint", false}})}});
}

}  // namespace MCP
}  // namespace pendrel
