// AgentChatMetadata: the hook that completes the agent chats of a snapshot's activities.
#pragma once

#include <functional>
#include <vector>

#include "app/model/core/activity_records.h"

namespace pendrel::AgentChatMetadata {

// Fills in titles and contexts of the chats in place; never fails.
using Enricher = std::function<void(std::vector<Activity>&)>;

// Sets the enricher that the agents' local state provides. Called once at
// start, before any snapshot is decoded; until then enrich leaves the chats
// as the document gave them.
void install(Enricher enricher);

// Completes the chats of Codex and Claude activities with the installed enricher.
void enrich(std::vector<Activity>& activities);

}  // namespace pendrel::AgentChatMetadata
