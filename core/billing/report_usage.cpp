// The time-and-usage summary of a group of entries, summed exactly and rounded only where written.
#include "core/billing/report_usage.h"

#include <array>
#include <map>
#include <set>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "core/billing/hash_fields.h"
#include "core/billing/report_tokens.h"
#include "core/engine/base/checked.h"
#include "core/engine/base/ordered.h"
#include "core/engine/base/text.h"
#include "core/engine/external/catalog_cost.h"

namespace pendrel::Reports {
namespace {

using Tokens = std::array<std::int64_t, 4>;

struct CodePointLess {
  bool operator()(const std::string& a, const std::string& b) const { return pyLess(a, b); }
};

// One agent provider's tokens, runtime and catalogue estimates.
struct Agent {
  Tokens tokens{};
  std::int64_t runtimeMillis = 0;
  std::optional<std::string> runtimeKind;
  Ordered<std::string, Tokens> models;
  Ordered<std::string, CatalogCost::Sum> estimates;

  // Built member by member: every key is distinct, models and estimates
  // being keyed by name already.
  JSON json() const {
    const bool labelled = runtimeKind && !runtimeKind->empty();
    JSON::Object modelTokens;
    modelTokens.reserve(models.count());
    for (const std::string& model : models.keys()) modelTokens.emplace_back(model, tokensJSON(*models.find(model)));
    PyDecimal dollars = PyDecimal::zero();
    JSON::Object perModel;
    perModel.reserve(estimates.count());
    for (const std::string& model : estimates.keys()) {
      const PyDecimal estimate = estimates.find(model)->value();
      dollars += estimate;
      perModel.emplace_back(model, usd(estimate));
    }
    JSON::Object fields;
    fields.reserve(7);
    fields.emplace_back("tokens", tokensJSON(tokens));
    if (!labelled) fields.emplace_back("runtime_millis", runtimeMillis);
    fields.emplace_back("runtime_kind", JSON::optional(runtimeKind));
    fields.emplace_back("models", JSON(std::move(modelTokens)));
    fields.emplace_back("runtime_hours", labelled ? JSON(PyDecimal::hours(runtimeMillis)) : JSON());
    fields.emplace_back("api_equivalent_usd", estimates.isEmpty() ? JSON() : JSON(usd(dollars)));
    fields.emplace_back("model_api_equivalent_usd", JSON(std::move(perModel)));
    return JSON(std::move(fields));
  }
};

Tokens tokensOf(const Entry& entry) {
  return {entry.input.value_or(0), entry.cached.value_or(0), entry.cacheWrite.value_or(0), entry.output.value_or(0)};
}

void addTokens(Tokens& sum, const Tokens& tokens) {
  for (std::size_t i = 0; i < sum.size(); ++i) sum[i] = Checked::add(sum[i], tokens[i]);
}

// What the usage entries of one provider and model share: their agent, the
// model's token counts and estimate there, and the manual price. Entries of
// one read share their texts, so each distinct pair of texts is looked up by
// name once per summary.
struct ModelUsage {
  Agent* agent = nullptr;
  std::string model;
  Tokens* tokens = nullptr;
  CatalogCost::Sum* estimate = nullptr;
  const Price* price = nullptr;
};

}  // namespace

JSON timeAndUsage(const std::vector<const Entry*>& entries, const Prices& prices, Quotes& quotes) {
  std::int64_t humanMillis = 0;
  std::map<std::string, std::int64_t, CodePointLess> activities;
  Ordered<std::string, Agent> agents;
  std::unordered_map<const void*, Agent*> agentsByText;
  std::unordered_map<Billing::TextIdentities<2>, ModelUsage, Billing::TextIdentitiesHash> usages;
  std::set<std::string, CodePointLess> tasks;
  // Entries of one read share their texts: each text is looked up by content once.
  std::unordered_set<const void*> taskTexts;
  std::unordered_map<const void*, std::int64_t*> activityOfText;
  std::int64_t expenseCents = 0;
  PyDecimal manualCents = PyDecimal::zero();
  CatalogCost::Sum apiDollars;
  std::int64_t withoutPrice = 0;
  std::int64_t withoutAPIPrice = 0;
  std::int64_t quoted = 0;

  const auto agentOf = [&](const Entry& entry) -> Agent& {
    Agent*& agent = agentsByText[entry.provider.identity()];
    if (!agent) agent = &agents[entry.provider.value_or("null")];
    return *agent;
  };

  for (const Entry* member : entries) {
    const Entry& entry = *member;
    if (entry.task && !entry.task->empty() && taskTexts.insert(entry.task.identity()).second) tasks.insert(*entry.task);
    if (entry.kind == "human") {
      const std::int64_t millis = entry.millis.value_or(0);
      humanMillis = Checked::add(humanMillis, millis);
      std::int64_t*& activity = activityOfText[entry.label.identity()];
      if (!activity) activity = &activities[entry.label.value_or("null")];
      *activity = Checked::add(*activity, millis);
      continue;
    }
    if (entry.kind == "expense") {
      expenseCents = Checked::add(expenseCents, entry.cents.value_or(0));
      continue;
    }
    if (entry.kind == "runtime") {
      Agent& agent = agentOf(entry);
      agent.runtimeMillis = Checked::add(agent.runtimeMillis, entry.millis.value_or(0));
      agent.runtimeKind = entry.label;
      continue;
    }
    ModelUsage& usage = usages[{entry.provider.identity(), entry.model.identity()}];
    if (!usage.agent) {
      usage.agent = &agentOf(entry);
      usage.model = nonEmpty(entry.model).value_or("unknown");
      usage.tokens = &usage.agent->models[usage.model];
      // The manual price is keyed by the model as recorded, not by "unknown".
      const auto price = prices.find(priceKey(entry.provider, entry.model));
      usage.price = price == prices.end() ? nullptr : &price->second;
    }
    const Tokens tokens = tokensOf(entry);
    addTokens(*usage.tokens, tokens);
    addTokens(usage.agent->tokens, tokens);
    const std::int64_t total = entry.tokenTotal();
    if (usage.price) {
      manualCents += tokenCents(entry, *usage.price);
    } else {
      withoutPrice = Checked::add(withoutPrice, total);
    }
    if (const auto& quote = quotes.of(entry)) {
      quoted = Checked::add(quoted, total);
      apiDollars.add(*quote);
      if (!usage.estimate) usage.estimate = &usage.agent->estimates[usage.model];
      usage.estimate->add(*quote);
    } else {
      withoutAPIPrice = Checked::add(withoutAPIPrice, total);
    }
  }

  JSON byActivity = JSON::object();
  for (const auto& [label, millis] : activities) byActivity.set(label, PyDecimal::hours(millis));
  JSON::Object agentObjects;
  agentObjects.reserve(agents.count());
  for (const std::string& name : agents.keys()) agentObjects.emplace_back(name, agents.find(name)->json());
  // Built by moving each value in: an initializer list would copy the agents.
  JSON::Object fields;
  fields.reserve(9);
  fields.emplace_back("human_hours", PyDecimal::hours(humanMillis));
  fields.emplace_back("human_by_activity", std::move(byActivity));
  fields.emplace_back("agents", JSON(std::move(agentObjects)));
  fields.emplace_back("task_ids", JSON::strings({tasks.begin(), tasks.end()}));
  fields.emplace_back("provider_expenses", PyDecimal::money(expenseCents));
  fields.emplace_back("estimated_token_value", PyDecimal::centsText(manualCents));
  fields.emplace_back("tokens_without_price", withoutPrice);
  fields.emplace_back("api_equivalent_usd", quoted == 0 ? JSON() : JSON(usd(apiDollars.value())));
  fields.emplace_back("tokens_without_api_price", withoutAPIPrice);
  return JSON(std::move(fields));
}

JSON timeAndUsage(const std::vector<Entry>& entries, const Prices& prices, Quotes& quotes) {
  std::vector<const Entry*> members;
  members.reserve(entries.size());
  for (const Entry& entry : entries) members.push_back(&entry);
  return timeAndUsage(members, prices, quotes);
}

}  // namespace pendrel::Reports
