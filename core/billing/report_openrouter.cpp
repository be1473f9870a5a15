// The OpenRouter account summary: cached account activity clamped to a range and summed per model.
#include "core/billing/report_openrouter.h"

#include <algorithm>

#include "core/billing/report_prices.h"
#include "core/billing/stored_setting.h"
#include "core/engine/base/checked.h"
#include "core/engine/base/decimal.h"
#include "core/engine/base/ordered.h"
#include "core/engine/base/text.h"

namespace pendrel::Reports {
namespace {

struct Totals {
  std::int64_t requests = 0;
  std::int64_t tokens = 0;
  PyDecimal spend;

  void add(const Totals& other) {
    requests = Checked::add(requests, other.requests);
    tokens = Checked::add(tokens, other.tokens);
    spend += other.spend;
  }
  JSON json() const { return JSON::object({{"requests", requests}, {"tokens", tokens}, {"spend_usd", usd(spend)}}); }
};

std::string textOf(const JSON& value) { return value.stringValue().value_or(""); }

Totals recordTotals(const JSON& record) {
  return {record["requests"].intValue().value_or(0), record["tokens"].intValue().value_or(0),
          PyDecimal::fromJSON(record["spend_usd"]).value_or(PyDecimal::zero())};
}

}  // namespace

JSON openRouterSummary(Database& db, std::string_view start, std::string_view end) {
  const auto cached = Billing::storedSetting(db, "openrouter_account_activity",
                                             [](const std::string& text) { return JSON::parse(text); });
  if (!cached) return JSON();
  const std::string cachedStart = textOf((*cached)["start"]);
  const std::string cachedEnd = textOf((*cached)["end_exclusive"]);
  const std::string lo(pyLess(start, cachedStart) ? cachedStart : start);
  const std::string hi(pyLess(cachedEnd, end) ? cachedEnd : end);

  Totals totals;
  Ordered<std::string, Totals> models;
  if (const JSON::Array* records = (*cached)["records"].arrayValue()) {
    for (const JSON& record : *records) {
      const std::string day = textOf(record["day"]);
      if (pyLess(day, lo) || !pyLess(day, hi)) continue;
      const Totals counted = recordTotals(record);
      totals.add(counted);
      models[textOf(record["model"])].add(counted);
    }
  }
  const auto ranked = stableSorted(models.pairs(), [](const auto& a, const auto& b) {
    return a.second.spend != b.second.spend ? a.second.spend > b.second.spend : pyLess(a.first, b.first);
  });
  JSON modelObjects = JSON::array();
  for (const auto& [model, counted] : ranked) {
    modelObjects.append(JSON::object({{"model", model},
                                      {"requests", counted.requests},
                                      {"tokens", counted.tokens},
                                      {"spend_usd", usd(counted.spend)}}));
  }
  const bool overlap = pyLess(lo, hi);
  return JSON::object({{"fetched_at", (*cached)["fetched_at"]},
                       {"start", overlap ? JSON(lo) : JSON()},
                       {"end_exclusive", overlap ? JSON(hi) : JSON()},
                       {"totals", totals.json()},
                       {"models", std::move(modelObjects)}});
}

}  // namespace pendrel::Reports
