// Billing terms: validation and storage, the exchange rate, the project-over-client merge and the listing.
#include "core/engine/ledger/billing_terms.h"

#include <algorithm>

#include "core/engine/base/error.h"
#include "core/engine/base/ordered.h"
#include "core/engine/base/text.h"
#include "core/engine/base/values.h"

namespace pendrel::Billing {
namespace {

std::optional<std::int64_t> centsOrNull(const std::optional<std::string>& text) {
  if (blank(text)) return std::nullopt;
  return Values::cents(*text);
}

JSON moneyOrNull(const std::optional<std::int64_t>& cents) {
  return cents ? JSON(Values::money(*cents)) : JSON();
}

Terms readTerms(const Row& row) {
  return {row["human_cents"].intValue(), row["agent_mode"].stringValue(), row["agent_cents"].intValue(),
          row["usage_markup"].stringValue(), row["monthly_cap_cents"].intValue()};
}

JSON listing(const std::map<std::string, Terms, std::less<>>& terms, const std::vector<std::string>& order) {
  JSON::Array rows;
  for (const auto& name : stableSorted(order, pyLess)) rows.push_back(displayTerms(name, terms.at(name)));
  return JSON(std::move(rows));
}

}  // namespace

PyDecimal decimalValue(std::string_view text, std::string_view label, std::int64_t limit) {
  PyDecimal::requireDigitLimit(text);
  const auto value = PyDecimal::fromText(pythonStripped(text));
  if (!value || *value <= PyDecimal::zero() || *value > PyDecimal(limit)) {
    throw EngineError::invalid(std::string(label) + " must be a number above 0 and at most " +
                               std::to_string(limit));
  }
  return *value;
}

void saveTerms(Database& db, std::string_view scope, const std::optional<std::string>& name,
               const std::optional<std::string>& humanRate, const std::optional<std::string>& agentMode,
               const std::optional<std::string>& agentRate, const std::optional<std::string>& markup,
               const std::optional<std::string>& cap) {
  if (scope != "client" && scope != "project") {
    throw EngineError::invalid("Billing terms belong to a client or a project");
  }
  const std::string owner = Values::required(name, "Name");
  if (scope == "client") {
    const auto clients = Store::clientList(db);
    if (std::find(clients.begin(), clients.end(), owner) == clients.end()) {
      throw EngineError::invalid("Unknown client: " + owner);
    }
  } else {
    Store::project(db, owner);
    if (!blank(cap)) throw EngineError::invalid("The monthly cap is set on the client");
  }
  if (!blank(agentMode) && std::find(modes.begin(), modes.end(), *agentMode) == modes.end()) {
    throw EngineError::invalid("Bill agents by none, time, usage, or hybrid");
  }
  const auto human = centsOrNull(humanRate);
  const auto mode = blank(agentMode) ? std::nullopt : agentMode;
  const auto agent = centsOrNull(agentRate);
  const auto markupText = blank(markup) ? std::nullopt
                                        : std::optional(decimalValue(*markup, "The usage markup", 100).description());
  const auto capCents = centsOrNull(cap);
  if (!human && !mode && !agent && !markupText && !capCents) {
    db.execute("DELETE FROM billing_terms WHERE scope = ? AND name = ?", {scope, owner});
    return;
  }
  db.execute("INSERT OR REPLACE INTO billing_terms VALUES (?, ?, ?, ?, ?, ?, ?)",
             {scope, owner, human, mode, agent, markupText, capCents});
}

void setExchangeRate(Database& db, const std::optional<std::string>& rate) {
  if (blank(rate)) {
    db.execute("DELETE FROM settings WHERE key = 'usd_exchange_rate'");
    return;
  }
  Store::setSetting(db, "usd_exchange_rate", decimalValue(*rate, "The exchange rate", 1000).description());
}

std::optional<PyDecimal> exchangeRate(Database& db) {
  if (Store::currency(db) == "USD") return PyDecimal::one();
  const auto stored = Store::setting(db, "usd_exchange_rate");
  if (!stored || stored->empty()) return std::nullopt;
  return PyDecimal::fromText(*stored);
}

StoredTerms storedTerms(Database& db) {
  StoredTerms stored;
  for (const auto& row : db.query("SELECT * FROM billing_terms")) {
    auto name = row["name"].stringValue();
    if (!name) continue;
    const bool client = row["scope"].stringValue() == "client";
    auto& terms = client ? stored.clients : stored.projects;
    auto& order = client ? stored.clientOrder : stored.projectOrder;
    if (!terms.contains(*name)) order.push_back(*name);
    terms.insert_or_assign(std::move(*name), readTerms(row));
  }
  return stored;
}

JSON displayTerms(std::string_view name, const Terms& terms) {
  return JSON::object({{"name", name},
                       {"human_rate", moneyOrNull(terms.humanCents)},
                       {"agent_mode", JSON::optional(terms.agentMode)},
                       {"agent_rate", moneyOrNull(terms.agentCents)},
                       {"usage_markup", JSON::optional(terms.usageMarkup)},
                       {"monthly_cap", moneyOrNull(terms.capCents)}});
}

JSON termsListing(Database& db) {
  const StoredTerms stored = storedTerms(db);
  return JSON::object({{"clients", listing(stored.clients, stored.clientOrder)},
                       {"projects", listing(stored.projects, stored.projectOrder)},
                       {"usd_exchange_rate", JSON::optional(Store::setting(db, "usd_exchange_rate"))}});
}

Effective effective(const StoredTerms& stored, const std::optional<std::string>& client,
                    const std::optional<std::string>& project) {
  const auto lookup = [](const auto& terms, const std::optional<std::string>& name) -> const Terms* {
    if (!name) return nullptr;
    const auto found = terms.find(*name);
    return found == terms.end() ? nullptr : &found->second;
  };
  const Terms* clientTerms = lookup(stored.clients, client);
  Terms merged = clientTerms ? *clientTerms : Terms{};
  if (const Terms* projectTerms = lookup(stored.projects, project)) {
    if (projectTerms->humanCents) merged.humanCents = projectTerms->humanCents;
    if (projectTerms->agentMode) merged.agentMode = projectTerms->agentMode;
    if (projectTerms->agentCents) merged.agentCents = projectTerms->agentCents;
    if (projectTerms->usageMarkup) merged.usageMarkup = projectTerms->usageMarkup;
  }
  Effective result;
  result.humanCents = merged.humanCents;
  if (merged.agentMode && !merged.agentMode->empty()) result.agentMode = *merged.agentMode;
  result.agentCents = merged.agentCents;
  if (merged.usageMarkup && !merged.usageMarkup->empty()) {
    if (const auto markup = PyDecimal::fromText(*merged.usageMarkup)) result.markup = *markup;
  }
  result.capCents = clientTerms ? clientTerms->capCents : std::nullopt;
  return result;
}

}  // namespace pendrel::Billing
