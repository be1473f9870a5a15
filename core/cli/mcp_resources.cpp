// MCP resources: the two tables, their listings, and the mapping of a URI to a tool call.
#include "core/cli/mcp_resources.h"

#include "core/cli/mcp_session.h"

namespace pendrel::MCP {
namespace {

const char* const mimeType = "application/json";

}  // namespace

const std::vector<Resource>& resources() {
  static const std::vector<Resource> table = {
      {"pendrel://status", "Quillfen status", "Tracking state, counts and agent tools seen.", "get_status"},
      {"pendrel://clients", "Clients", "Clients with their project counts.", "list_clients"},
      {"pendrel://projects", "Projects", "Projects with folders and repositories.", "list_projects"},
      {"pendrel://rules", "Tracking rules", "Rules, automatic name rules and pull request routes.", "list_rules"},
      {"pendrel://week/current", "This week", "This week's recorded blocks and agent run time.", "get_week"},
      {"pendrel://day/today", "Today", "Today's day view: your blocks, agent threads, billing.", "get_day"},
  };
  return table;
}

const std::vector<ResourceTemplate>& templates() {
  static const std::vector<ResourceTemplate> table = {
      {"pendrel://week/", "A week of activity", "get_week", "day"},
      {"pendrel://day/", "One day", "get_day", "day"},
  };
  return table;
}

JSON resourceList(const std::set<std::string>& offeredTools) {
  JSON::Array listed;
  for (const auto& resource : resources()) {
    if (!offeredTools.contains(resource.tool)) continue;
    listed.push_back(JSON::object({{"uri", resource.uri},
                                   {"name", resource.name},
                                   {"description", resource.description},
                                   {"mimeType", mimeType}}));
  }
  return JSON::object({{"resources", JSON(std::move(listed))}});
}

JSON templateList(const std::set<std::string>& offeredTools) {
  JSON::Array listed;
  for (const auto& family : templates()) {
    if (!offeredTools.contains(family.tool)) continue;
    listed.push_back(JSON::object({{"uriTemplate", family.prefix + "{day}"},
                                   {"name", family.name},
                                   {"description", "day is a date such as 2026-11-20."},
                                   {"mimeType", mimeType}}));
  }
  return JSON::object({{"resourceTemplates", JSON(std::move(listed))}});
}

std::optional<std::pair<MCPTool, JSON>> Session::resource(std::string_view uri) const {
  const auto served = [&](const std::string& name, JSON arguments) -> std::optional<std::pair<MCPTool, JSON>> {
    auto tool = offered(name);
    if (!tool) return std::nullopt;
    return std::pair{std::move(*tool), std::move(arguments)};
  };
  for (const auto& resource : resources()) {
    if (resource.uri == uri) return served(resource.tool, JSON::object());
  }
  for (const auto& family : templates()) {
    if (!uri.starts_with(family.prefix)) continue;
    const std::string_view rest = uri.substr(family.prefix.size());
    if (rest.empty()) return std::nullopt;
    return served(family.tool, JSON::object({{family.argument, rest}}));
  }
  return std::nullopt;
}

JSON Session::readResource(const JSON& id, const JSON& params) const {
  const auto uri = params["uri"].stringValue();
  const auto mapped = uri ? resource(*uri) : std::nullopt;
  if (!mapped) return failure(id, ErrorCode::resourceNotFound, "Resource not found");
  const CallOutcome outcome = call(mapped->first, mapped->second);
  if (outcome.failed) {
    const auto message = outcome.envelope["error"]["message"].stringValue();
    return failure(id, ErrorCode::internalError, message.value_or("Internal error"));
  }
  // The same text that tools/call puts into its content.
  const JSON& text = (*outcome.result["content"].arrayValue())[0]["text"];
  return success(id, JSON::object({{"contents", JSON::array({JSON::object(
                                                    {{"uri", *uri}, {"mimeType", mimeType}, {"text", text}})})}}));
}

}  // namespace pendrel::MCP
