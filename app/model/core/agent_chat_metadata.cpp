// AgentChatMetadata: the installed enricher, called after each snapshot decode.
#include "app/model/core/agent_chat_metadata.h"

#include <utility>

namespace pendrel::AgentChatMetadata {
namespace {

Enricher& installed() {
  static Enricher enricher;
  return enricher;
}

}  // namespace

void install(Enricher enricher) { installed() = std::move(enricher); }

void enrich(std::vector<Activity>& activities) {
  if (const Enricher& enricher = installed()) enricher(activities);
}

}  // namespace pendrel::AgentChatMetadata
