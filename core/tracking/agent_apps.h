// Focus agent-app assignment: giving Codex and Claude desktop time the project their agent worked in.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "core/engine/ledger/database.h"
#include "core/engine/entry_store.h"
#include "core/platform/app_identity.h"

namespace pendrel::Focus {

// An agent's desktop application, the provider its recorded work carries,
// and the match keyword its assigned blocks get.
struct AgentApp {
  std::string_view appID;
  std::string_view provider;
  std::string_view keyword;
};

inline constexpr std::array<AgentApp, 2> agentApps = {{
    {AppIdentity::codex, "codex", "Codex activity"},
    {AppIdentity::claude, "claude", "Claude activity"},
}};

// How far before or after an application block the agent's work may lie and
// still count for it: ten minutes.
inline constexpr std::int64_t agentWindow = 600000;

// Assigns each closed, unassigned, not ignored agent-app block overlapping
// [since, until) to the project that at least two thirds of its agent's
// nearby entries name (ties by the smaller name), with the match keyword of
// its app. Blocks with a project are never changed. Returns the number of
// blocks assigned.
std::int64_t assignAgentApps(Database& db, std::int64_t since, std::int64_t until,
                             const EntryStore::RepoLookup& worktreeRepos = GitHub::worktreeRepos);

}  // namespace pendrel::Focus
