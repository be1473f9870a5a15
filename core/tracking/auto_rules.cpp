// Focus automatic rules: deriving them from the projects table and keeping the switched-off set.
#include "core/tracking/auto_rules.h"

#include <algorithm>
#include <map>
#include <optional>
#include <tuple>
#include <utility>
#include <vector>

#include "core/engine/base/error.h"
#include "core/engine/ledger/settings.h"
#include "core/engine/base/text.h"
#include "core/platform/scalar_count.h"
#include "core/platform/unicode.h"
#include "core/tracking/rule_values.h"

namespace pendrel::Focus {
namespace {

constexpr std::string_view offKey = "auto_rules_off";

struct Target {
  std::string keyword;
  std::string project;
  std::string source;

  friend auto operator<=>(const Target&, const Target&) = default;
};

std::string nameKey(std::string_view name) { return unicode::lowercased(pythonStripped(name)); }

JSON ruleObject(const Target& target) {
  return JSON::object({{"id", "auto:" + target.source + ":" + target.keyword},
                       {"field", "window"},
                       {"keyword", target.keyword},
                       {"app_scope", nullptr},
                       {"tag", nullptr},
                       {"project", target.project},
                       {"chrome_profile", nullptr},
                       {"automatic", target.source}});
}

// The target a key stands for: its project target, else its one client
// target; nothing when the key's targets name different projects.
std::optional<Target> chosen(const std::set<Target>& targets) {
  const Target& first = *targets.begin();
  for (const Target& target : targets) {
    if (target.project != first.project) return std::nullopt;
  }
  for (const Target& target : targets) {
    if (target.source == "project") return target;
  }
  return first;
}

}  // namespace

JSON autoRules(Database& db) {
  const auto rows = db.query("SELECT name, client FROM projects ORDER BY name COLLATE NOCASE");
  const std::set<std::string> off = autoRulesOff(db);
  const std::string selfKey = nameKey(Store::selfClient(db));

  // Clients in the order they first appear, each with its projects.
  std::vector<std::pair<std::string, std::vector<std::string>>> clients;
  // Keys in ascending scalar order, which byte order of UTF-8 already is.
  std::map<std::string, std::set<Target>> targets;
  for (const Row& row : rows) {
    const auto name = row[0].stringValue();
    if (!name) continue;
    targets[nameKey(*name)].insert(Target{*name, *name, "project"});
    const auto client = row[1].stringValue();
    if (!client || client->empty()) continue;
    auto known = std::find_if(clients.begin(), clients.end(), [&](const auto& entry) { return entry.first == *client; });
    if (known == clients.end()) known = clients.insert(clients.end(), {*client, {}});
    known->second.push_back(*name);
  }
  for (const auto& [client, projects] : clients) {
    const std::string key = nameKey(client);
    if (projects.size() == 1 && key != selfKey) {
      targets[key].insert(Target{pythonStripped(client), projects.front(), "client"});
    }
  }

  JSON::Array rules;
  for (const auto& [key, keyTargets] : targets) {
    const std::size_t length = unicode::scalarCount(key);
    if (length < autoMinLength || length > autoMaxLength) continue;
    const auto target = chosen(keyTargets);
    if (target && !off.contains(target->project)) rules.push_back(ruleObject(*target));
  }
  return JSON(std::move(rules));
}

std::set<std::string> autoRulesOff(Database& db) {
  std::set<std::string> off;
  try {
    const JSON stored = JSON::parse(Store::setting(db, offKey, "[]"));
    if (const JSON::Array* names = stored.arrayValue()) {
      for (const JSON& name : *names) {
        if (const std::string* text = name.string()) off.insert(*text);
      }
    }
  } catch (const std::exception&) {
    // A damaged setting turns every automatic rule back on.
    off.clear();
  }
  return off;
}

void setAutoRules(Database& db, std::string_view project, bool enabled) {
  if (!db.first("SELECT 1 FROM projects WHERE name = ?", {project})) {
    throw EngineError::invalid("Unknown project: " + std::string(project));
  }
  std::set<std::string> off = autoRulesOff(db);
  if (enabled) {
    off.erase(std::string(project));
  } else {
    off.insert(std::string(project));
  }
  const JSON names = JSON::strings(pythonSorted({off.begin(), off.end()}));
  Store::setSetting(db, offKey, names.pythonText(std::nullopt, true));
}

}  // namespace pendrel::Focus
