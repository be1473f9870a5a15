// FocusOperations rows by group, in table order, for the one list the engine merges.
#pragma once

#include <vector>

#include "core/engine/operation.h"

namespace pendrel::FocusOperations {

// get_tracking_config to delete_activity_details: the configuration, the
// installed-app and Chrome-profile lookups, the client mappings, the switches
// and kept details. Each change returns the configuration after it.
std::vector<EngineOperation> settingOperations();

// save_rule to set_auto_rules: saving, editing and deleting tracking rules,
// and the automatic rules' switch.
std::vector<EngineOperation> ruleOperations();

// github_status to route_pull_request: the GitHub sign-in, repository links
// and pull-request routes of projects.
std::vector<EngineOperation> repositoryOperations();

}  // namespace pendrel::FocusOperations
