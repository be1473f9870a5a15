// MCP resources and resource templates: read-only views of the ledger, each served by a read tool.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "core/engine/base/json.h"

namespace pendrel::MCP {

// A fixed resource and the tool that serves it, called without arguments.
struct Resource {
  std::string uri;
  std::string name;
  std::string description;
  std::string tool;
};

// A family of resources: the URI prefix, and the tool argument that takes
// the rest of the URI.
struct ResourceTemplate {
  std::string prefix;
  std::string name;
  std::string tool;
  std::string argument;
};

// Status, clients, projects, rules, this week and today, in this order.
const std::vector<Resource>& resources();
// A week by any of its days, then a day.
const std::vector<ResourceTemplate>& templates();

// {"resources": [...]} with the resources whose tool is among the offered names.
JSON resourceList(const std::set<std::string>& offeredTools);
// {"resourceTemplates": [...]} likewise.
JSON templateList(const std::set<std::string>& offeredTools);

}  // namespace pendrel::MCP
