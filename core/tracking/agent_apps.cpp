// Focus agent-app assignment by the two-thirds majority of the agent's nearby entries.
#include "core/tracking/agent_apps.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace pendrel::Focus {
namespace {

constexpr std::int64_t day = 86400000;

// An entry of an agent's own recorded work that names a project.
struct AgentWork {
  std::string_view provider;
  std::int64_t at = 0;
  std::int64_t end = 0;
  std::string project;
};

const AgentApp* agentApp(std::string_view appID) {
  for (const AgentApp& app : agentApps) {
    if (app.appID == appID) return &app;
  }
  return nullptr;
}

const AgentApp* agentProvider(std::string_view provider) {
  for (const AgentApp& app : agentApps) {
    if (app.provider == provider) return &app;
  }
  return nullptr;
}

std::vector<AgentWork> agentWork(Database& db, std::int64_t since, std::int64_t until,
                                 const EntryStore::RepoLookup& worktreeRepos) {
  std::vector<AgentWork> work;
  for (const Entry& entry : EntryStore::entries(db, since, until, worktreeRepos)) {
    if (entry.source != Entry::Source::record || !entry.provider || !entry.project || entry.project->empty()) {
      continue;
    }
    const AgentApp* app = agentProvider(*entry.provider);
    if (!app) continue;
    work.push_back({app->provider, entry.at, entry.millis.value_or(0) < 1 ? entry.at : entry.end(), *entry.project});
  }
  return work;
}

// The project that at least two thirds of the counting entries name, or nothing.
std::optional<std::string> majorityProject(const std::vector<AgentWork>& work, std::string_view provider,
                                           std::int64_t startedAt, std::int64_t endedAt) {
  // Ordered by name, so that the first of equally many is the smallest.
  std::map<std::string, std::int64_t> counts;
  std::int64_t total = 0;
  for (const AgentWork& entry : work) {
    if (entry.provider == provider && entry.end >= startedAt - agentWindow && entry.at < endedAt + agentWindow) {
      ++counts[entry.project];
      ++total;
    }
  }
  const std::pair<const std::string, std::int64_t>* best = nullptr;
  for (const auto& count : counts) {
    if (!best || count.second > best->second) best = &count;
  }
  if (!best || 3 * best->second < 2 * total) return std::nullopt;
  return best->first;
}

}  // namespace

std::int64_t assignAgentApps(Database& db, std::int64_t since, std::int64_t until,
                             const EntryStore::RepoLookup& worktreeRepos) {
  std::string apps;
  SQLParameters parameters;
  for (const AgentApp& app : agentApps) {
    apps += apps.empty() ? "?" : ", ?";
    parameters.emplace_back(app.appID);
  }
  parameters.insert(parameters.end(), {since, until});
  const auto candidates = db.query(
      "SELECT id, app_id, started_at, ended_at FROM focus_blocks WHERE project IS NULL AND ignored = 0 "
      "AND closed = 1 AND app_id IN (" + apps + ") AND ended_at > ? AND started_at < ? ORDER BY started_at, id",
      parameters);
  if (candidates.empty()) return 0;
  std::int64_t lo = *candidates.front()["started_at"].intValue();
  std::int64_t hi = 0;
  for (const Row& block : candidates) hi = std::max(hi, *block["ended_at"].intValue());
  const std::vector<AgentWork> work = agentWork(db, lo - agentWindow - day, hi + agentWindow, worktreeRepos);

  std::int64_t assigned = 0;
  for (const Row& block : candidates) {
    const AgentApp& app = *agentApp(*block["app_id"].stringValue());
    const std::string id = *block["id"].stringValue();
    const auto project =
        majorityProject(work, app.provider, *block["started_at"].intValue(), *block["ended_at"].intValue());
    if (!project) continue;
    assigned += db.execute("UPDATE focus_blocks SET project = ? WHERE id = ? AND project IS NULL", {*project, id});
    db.execute("INSERT OR REPLACE INTO focus_matches VALUES (?, 'agent', ?, NULL)", {id, app.keyword});
  }
  return assigned;
}

}  // namespace pendrel::Focus
