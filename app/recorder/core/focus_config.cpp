// FocusConfig: strict decoding of the tracking configuration document.
#include "app/recorder/core/focus_config.h"

#include "app/recorder/core/json_members.h"
#include "core/engine/base/error.h"

namespace pendrel {
namespace {

std::vector<FocusRule> rulesOf(const JSON::Array& items) {
  std::vector<FocusRule> rules;
  rules.reserve(items.size());
  for (const JSON& item : items) rules.push_back(FocusRule::fromJSON(item));
  return rules;
}

std::vector<std::string> namesOf(const JSON::Array& items) {
  std::vector<std::string> names;
  for (const JSON& item : items) {
    if (!item.string()) throw EngineError::invalid("\"auto_rules_off\" must be a list of strings");
    names.push_back(*item.string());
  }
  return names;
}

std::vector<SlackWorkspaceClient> slackClientsOf(const JSON::Array& items) {
  std::vector<SlackWorkspaceClient> clients;
  for (const JSON& item : items) {
    auto client = SlackWorkspaceClient::fromJSON(item);
    if (!client) throw EngineError::invalid("\"slack_workspace_clients\" holds a mapping that does not decode");
    clients.push_back(std::move(*client));
  }
  return clients;
}

}  // namespace

FocusConfig FocusConfig::decode(std::string_view bytes) {
  const JSON document = JSON::parse(bytes);
  JSONMembers::object(document, "The tracking configuration");
  FocusConfig config;
  config.enabled = JSONMembers::boolean(document, "enabled");
  config.rules = rulesOf(JSONMembers::array(document, "rules"));
  if (const JSON::Array* automatic = JSONMembers::optionalArray(document, "auto_rules")) {
    config.autoRules = rulesOf(*automatic);
  }
  if (const JSON::Array* off = JSONMembers::optionalArray(document, "auto_rules_off")) {
    config.autoRulesOff = namesOf(*off);
  }
  for (const auto& [repo, route] : JSONMembers::members(document, "github_routes")) {
    config.githubRoutes.emplace(repo, GitHubRoute::fromJSON(route));
  }
  config.chromeProfileClients = JSONMembers::optionalStringMap(document, "chrome_profile_clients");
  config.keepDetails = JSONMembers::optionalBoolean(document, "keep_details");
  if (const JSON::Array* slack = JSONMembers::optionalArray(document, "slack_workspace_clients")) {
    config.slackWorkspaceClients = slackClientsOf(*slack);
  }
  return config;
}

}  // namespace pendrel
