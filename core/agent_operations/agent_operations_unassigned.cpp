// AgentOperations: unassigned_by_repository, agent work without a project as one row per checkout, with a suggested project.
#include <algorithm>
#include <filesystem>
#include <set>
#include <unordered_map>

#include "core/agent_operations/agent_operations.h"
#include "core/billing/report_operations.h"
#include "core/billing/report_rows.h"
#include "core/engine/base/checked.h"
#include "core/engine/base/error.h"
#include "core/engine/base/instant.h"
#include "core/engine/base/text.h"
#include "core/engine/entry_store.h"
#include "core/engine/ledger/settings.h"
#include "core/platform/unicode.h"

namespace pendrel::AgentOperations {
namespace {

struct Group {
  std::optional<std::string> main;
  std::set<std::string> folders;
  std::set<std::string> branches;
  std::set<std::string> tools;
  std::int64_t tokens = 0;
  std::int64_t runtime = 0;
  std::int64_t entries = 0;
  std::int64_t last = 0;
};

struct Checkout {
  std::string key;
  std::optional<std::string> main;
};

struct Mapping {
  std::string path;
  std::string project;
};

struct Suggestion {
  JSON project;
  JSON by;
};

// The mapping that holds the main checkout, longest path first.
Suggestion byMainCheckout(const std::string& main, const std::vector<Mapping>& mappings) {
  for (const Mapping& mapping : mappings) {
    const std::string prefix = mapping.path.ends_with('/') ? mapping.path : mapping.path + "/";
    if (mapping.path == main || main.starts_with(prefix)) return {mapping.project, "main_checkout"};
  }
  return {};
}

// A removed agent work tree named like mapped folders of exactly one project.
Suggestion byRepositoryName(const std::string& key, const std::vector<Mapping>& mappings) {
  std::error_code error;
  if (key.find("/worktrees/") == std::string::npos || std::filesystem::exists(key, error) || error) return {};
  const std::string name = unicode::lowercased(ReportRows::folderName(key));
  std::set<std::string> projects;
  for (const Mapping& mapping : mappings) {
    if (unicode::lowercased(ReportRows::folderName(mapping.path)) == name) projects.insert(mapping.project);
  }
  if (projects.size() != 1) return {};
  return {*projects.begin(), "repository_name"};
}

JSON repositoryObject(const std::string& key, const Group& group, const std::vector<Mapping>& mappings,
                      const TimeZone& zone) {
  const Suggestion suggestion = group.main ? byMainCheckout(*group.main, mappings) : byRepositoryName(key, mappings);
  return JSON::object({{"repository", key.empty() ? JSON() : JSON(key)},
                       {"name", key.empty() ? JSON() : JSON(ReportRows::folderName(key))},
                       {"main_checkout", JSON::optional(group.main)},
                       {"suggested_project", suggestion.project},
                       {"suggested_by", suggestion.by},
                       {"tools", JSON::strings({group.tools.begin(), group.tools.end()})},
                       {"folders", static_cast<std::int64_t>(group.folders.size())},
                       {"branches", static_cast<std::int64_t>(group.branches.size())},
                       {"entries", group.entries},
                       {"tokens", group.tokens},
                       {"runtime_millis", group.runtime},
                       {"last_at", Values::instant(group.last, zone)}});
}

}  // namespace

JSON unassignedByRepository(const Params& params, Database& db) {
  const ReportOperations::PeriodRequest request = ReportOperations::period(params, "week");
  const std::int64_t limit = params.integer("limit").value_or(50);
  if (limit < 1) throw EngineError::invalid("Limit must be positive");
  EntryStore::Scope scope =
      EntryStore::scope(db, request.start, request.end, request.period, EntryStore::cachedRepos());
  const TimeZone zone = Store::timezone(db);

  // Each distinct folder is read from disk once per call.
  std::unordered_map<std::string, Checkout> checkouts;
  std::unordered_map<std::string, Group> groups;
  std::int64_t entryCount = 0;
  std::int64_t tokens = 0;
  for (const Entry& entry : scope.entries) {
    if (entry.project || !nonEmpty(entry.provider)) continue;
    const std::string folder = nonEmpty(entry.folder).value_or("");
    auto found = checkouts.find(folder);
    if (found == checkouts.end()) {
      Checkout checkout{folder, std::nullopt};
      if (!folder.empty()) {
        if (auto tree = workTree(folder)) checkout = {std::move(tree->root), std::move(tree->main)};
      }
      found = checkouts.emplace(folder, std::move(checkout)).first;
    }
    Group& group = groups[found->second.key];
    group.main = found->second.main;
    group.folders.insert(folder);
    if (const auto branch = nonEmpty(entry.branch)) group.branches.insert(*branch);
    group.tools.insert(*entry.provider);
    group.tokens = Checked::add(group.tokens, entry.tokenTotal());
    if (entry.kind == "runtime") group.runtime = Checked::add(group.runtime, entry.millis.value_or(0));
    ++group.entries;
    group.last = std::max(group.last, entry.at);
    ++entryCount;
    tokens = Checked::add(tokens, entry.tokenTotal());
  }

  std::vector<Mapping> mappings;
  for (const auto& row : db.query("SELECT path, project FROM folders ORDER BY length(path) DESC, path")) {
    const std::string* path = row["path"].text();
    const std::string* project = row["project"].text();
    if (path && project) mappings.push_back({*path, *project});
  }

  std::vector<const std::pair<const std::string, Group>*> order;
  for (const auto& pair : groups) order.push_back(&pair);
  std::sort(order.begin(), order.end(), [](const auto* a, const auto* b) {
    if (a->second.tokens != b->second.tokens) return a->second.tokens > b->second.tokens;
    return a->first < b->first;
  });
  JSON repositories = JSON::array();
  const std::size_t shown = std::min(order.size(), static_cast<std::size_t>(limit));
  for (std::size_t n = 0; n < shown; ++n) {
    repositories.append(repositoryObject(order[n]->first, order[n]->second, mappings, zone));
  }

  JSON result = std::move(scope.bounds);
  result.set("repository_count", static_cast<std::int64_t>(groups.size()));
  result.set("entry_count", entryCount);
  result.set("tokens", tokens);
  result.set("repositories", std::move(repositories));
  return result;
}

}  // namespace pendrel::AgentOperations
