// Store: model prices per million tokens and monthly plan fees.
#include "core/engine/base/error.h"
#include "core/engine/ledger/store.h"
#include "core/engine/base/values.h"

namespace pendrel::Store {

void setModelRate(Database& db, std::string_view provider, std::string_view model,
                  const std::array<std::string, 4>& rates) {
  const std::string name = Values::required(std::string(model), "Model");
  SQLParameters row = {provider, name};
  for (const auto& rate : rates) row.emplace_back(Values::cents(rate));
  db.execute("INSERT OR REPLACE INTO model_rates VALUES (?, ?, ?, ?, ?, ?)", row);
}

JSON subscriptions(Database& db) {
  JSON::Array plans;
  std::int64_t total = 0;
  for (const auto& row : db.query("SELECT * FROM subscriptions ORDER BY name COLLATE NOCASE, name")) {
    const std::int64_t cents = row["monthly_cents"].intValue().value_or(0);
    total += cents;
    plans.push_back(JSON::object(
        {{"name", row["name"].json()}, {"monthly", Values::money(cents)}, {"provider", row["provider"].json()}}));
  }
  return JSON::object({{"plans", JSON(std::move(plans))}, {"monthly_total", Values::money(total)}});
}

void setSubscription(Database& db, std::string_view name, const std::optional<std::string>& monthly,
                     const std::optional<std::string>& provider, bool newOnly) {
  const std::string plan = Values::required(std::string(name), "Plan name");
  if (!monthly) {
    db.execute("DELETE FROM subscriptions WHERE name = ?", {plan});
    return;
  }
  const std::int64_t cents = Values::cents(*monthly);
  if (newOnly) {
    db.beginImmediate();
    if (db.first("SELECT 1 FROM subscriptions WHERE name = ?", {plan})) {
      throw EngineError::conflict("A subscription with this name already exists");
    }
  }
  if (provider) {
    const auto chosen = blank(provider) ? std::nullopt : std::optional(Values::required(provider, "Provider"));
    db.execute("INSERT OR REPLACE INTO subscriptions (name, monthly_cents, provider) VALUES (?, ?, ?)",
               {plan, cents, chosen});
  } else {
    // Without a provider argument an existing plan keeps its provider.
    db.execute(
        "INSERT INTO subscriptions (name, monthly_cents) VALUES (?, ?) ON CONFLICT(name) DO UPDATE SET "
        "monthly_cents = excluded.monthly_cents",
        {plan, cents});
  }
}

}  // namespace pendrel::Store
