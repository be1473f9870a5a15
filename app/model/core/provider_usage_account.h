// Provider usage accounts as the snapshot lists them: one card per provider with its totals, models and keys.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/model/core/decoding.h"
#include "core/billing/provider_usage.h"

namespace pendrel {

// An amount written as a JSON number, kept exactly as written.
void read(const Decoding::Value& value, PyDecimal& out);
// A provider's raw value.
void read(const Decoding::Value& value, AIProvider& out);

namespace ProviderUsage {

// One key or one model of an account.
struct Line {
  std::string id{};
  std::string name{};
  std::optional<std::string> project{};
  std::optional<std::string> client{};
  Metrics metrics{};
};

// One provider's usage over the synced window [from, until).
struct Account {
  AIProvider provider = AIProvider::openrouter;
  std::optional<std::string> from{};
  std::optional<std::string> until{};
  // Unix seconds.
  double fetchedAt = 0;
  Metrics totals{};
  std::vector<Line> models{};
  std::vector<Line> keys{};
  Metrics unassigned{};
  std::optional<Decimals> balance{};

  AIProvider id() const { return provider; }
};

void read(const Decoding::Value& value, Metrics& out);
void read(const Decoding::Value& value, Line& out);
void read(const Decoding::Value& value, Account& out);

}  // namespace ProviderUsage
}  // namespace pendrel
