// Provider usage report: the cached usage of each provider within a range, by key and by model, routed to projects.
#include <algorithm>
#include <unordered_map>

#include "core/billing/decimal_json.h"
#include "core/billing/provider_usage.h"
#include "core/engine/base/ordered.h"
#include "core/engine/base/text.h"
#include "core/platform/unicode.h"

namespace pendrel::ProviderUsage {
namespace {

using DecimalJSON::member;
using DecimalJSON::quoted;

// One key or model of an account.
struct Line {
  std::string id;
  std::string name;
  std::optional<std::string> project;
  std::optional<std::string> client;
  Metrics metrics;
};

// Amounts leave the report as the text of their normalised value, so a sum
// shows no digits its parts did not need: 1.50 + 1.50 is 3, 12.50 is 12.5.
std::string amounts(const Decimals& values) {
  Decimals normalised;
  for (const auto& [label, amount] : values) normalised.emplace(label, amount.normalized());
  return DecimalJSON::amounts(normalised);
}

std::string metricsText(const Metrics& metrics) {
  return DecimalJSON::object({member("has_unpriced_usage", metrics.hasUnpricedUsage ? "true" : "false"),
                              member("quantities", amounts(metrics.quantities)),
                              member("spend", amounts(metrics.spend))});
}

std::string lineText(const Line& line) {
  std::vector<std::string> members;
  if (line.client) members.push_back(member("client", quoted(*line.client)));
  members.push_back(member("id", quoted(line.id)));
  members.push_back(member("metrics", metricsText(line.metrics)));
  members.push_back(member("name", quoted(line.name)));
  if (line.project) members.push_back(member("project", quoted(*line.project)));
  return DecimalJSON::object(members);
}

std::string linesText(const std::vector<Line>& lines) {
  std::vector<std::string> items;
  for (const Line& line : lines) items.push_back(lineText(line));
  return DecimalJSON::array(items);
}

PyDecimal dollars(const Metrics& metrics) {
  const auto found = metrics.spend.find("USD");
  return found == metrics.spend.end() ? PyDecimal::zero() : found->second;
}

// The account of one provider, or nothing when a filter leaves no key of it.
std::optional<std::string> account(Database& db, AIProvider provider, std::string_view start, std::string_view end,
                                   const std::optional<std::string>& project, const std::optional<std::string>& client,
                                   const std::unordered_map<std::string, std::string>& projects) {
  const auto cache = cached(db, provider);
  if (!cache) return std::nullopt;
  const bool filtered = project || client;
  std::unordered_map<std::string, Attribution> live;
  for (auto& [keyID, attribution] : routes(db, provider)) {
    if (projects.contains(attribution.project)) live.emplace(keyID, attribution);
  }
  const auto routed = [&](const std::optional<std::string>& keyID) -> const Attribution* {
    if (!keyID) return nullptr;
    const auto found = live.find(*keyID);
    return found == live.end() ? nullptr : &found->second;
  };
  // A line passes the filters by its project and that project's client.
  const auto passes = [&](const Attribution* route) {
    if (project && (!route || route->project != *project)) return false;
    return !client || (route && projects.at(route->project) == *client);
  };
  // Days compare as text: the cache's UTC days meet the range's days unconverted.
  const std::string from(std::max<std::string_view>(cache->start, start));
  const std::string until(std::min<std::string_view>(cache->end, end));

  Metrics totals;
  Metrics unassigned;
  Ordered<std::string, Metrics> models;
  std::unordered_map<std::string, Metrics> byKey;
  for (const Record& record : cache->records) {
    if (record.day < from || record.day >= until) continue;
    const Attribution* route = routed(record.keyID);
    if (!passes(route)) continue;
    totals.add(record.metrics);
    models[record.model].add(record.metrics);
    if (record.keyID) byKey[*record.keyID].add(record.metrics);
    if (!route) unassigned.add(record.metrics);
  }

  std::vector<Line> keys;
  for (const Key& key : cache->keys) {
    const Attribution* route = routed(key.id);
    if (!passes(route)) continue;
    Line line{key.id, key.name, std::nullopt, std::nullopt, {}};
    if (route) {
      line.name = route->alias.value_or(key.name);
      line.project = route->project;
      if (const std::string& owner = projects.at(route->project); !owner.empty()) line.client = owner;
    }
    if (const auto found = byKey.find(key.id); found != byKey.end()) line.metrics = found->second;
    keys.push_back(std::move(line));
  }
  if (filtered && keys.empty()) return std::nullopt;
  // Lower-cased by the root locale, so the order is the same on every machine.
  keys = stableSorted(keys, [](const Line& a, const Line& b) {
    const std::string left = unicode::lowercased(a.name);
    const std::string right = unicode::lowercased(b.name);
    return left != right ? pyLess(left, right) : pyLess(a.id, b.id);
  });

  std::vector<Line> modelLines;
  for (const std::string& model : models.keys()) modelLines.push_back({model, model, {}, {}, *models.find(model)});
  modelLines = stableSorted(modelLines, [](const Line& a, const Line& b) {
    const PyDecimal left = dollars(a.metrics);
    const PyDecimal right = dollars(b.metrics);
    return left != right ? left > right : pyLess(a.id, b.id);
  });

  std::vector<std::string> members;
  if (!filtered && cache->balance) members.push_back(member("balance", amounts(*cache->balance)));
  members.push_back(member("fetched_at", JSON::pythonFloat(cache->fetchedAt)));
  const bool window = from < until;
  if (window) members.push_back(member("from", quoted(from)));
  members.push_back(member("keys", linesText(keys)));
  members.push_back(member("models", linesText(modelLines)));
  members.push_back(member("provider", quoted(rawValue(provider))));
  members.push_back(member("totals", metricsText(totals)));
  members.push_back(member("unassigned", metricsText(unassigned)));
  if (window) members.push_back(member("until", quoted(until)));
  return DecimalJSON::object(members);
}

}  // namespace

std::optional<JSON> report(Database& db, std::string_view start, std::string_view end,
                           const std::optional<std::string>& project, const std::optional<std::string>& client) {
  std::unordered_map<std::string, std::string> projects;
  for (const auto& row : db.query("SELECT name, client FROM projects")) {
    const std::string* name = row["name"].text();
    if (!name) continue;
    const std::string* owner = row["client"].text();
    projects.emplace(*name, owner ? *owner : "");
  }
  std::vector<std::string> accounts;
  for (AIProvider provider : allProviders) {
    if ((project || client) && !supportsProjects(provider)) continue;
    if (auto text = account(db, provider, start, end, project, client, projects)) accounts.push_back(std::move(*text));
  }
  if (accounts.empty()) return std::nullopt;
  return JSON::parse(DecimalJSON::array(accounts));
}

}  // namespace pendrel::ProviderUsage
