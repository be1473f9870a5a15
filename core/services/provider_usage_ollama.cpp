// ProviderUsageAPI's Ollama Cloud flow: daily usage per model, the days the answer covers, and the credit balance.
#include <algorithm>

#include "core/services/provider_usage_api.h"

namespace pendrel {

ProviderUsage::Cache ProviderUsageAPI::fetchOllama() const {
  const JSON usage = read(address("/api/usage"), {{"range", "30d"}, {"group_by", "model"}});
  const JSON::Array* buckets = usage["buckets"].arrayValue();
  if (usage["granularity"].stringValue() != "day" || usage["scope"].stringValue() != "self" || !buckets) {
    throw unreadable();
  }
  std::vector<ProviderUsage::Record> records;
  for (const JSON& bucket : *buckets) {
    const std::string bucketDay = day(bucket["from"]);
    if (bucketDay < start_ || bucketDay >= end_ || bucket["partial"].boolValue() == true) continue;
    const JSON& groupsValue = bucket["groups"];
    const JSON::Array* groups = groupsValue.arrayValue();
    if (!groupsValue.isNull() && !groups) throw unreadable();
    const JSON& remainder = bucket["remainder"];
    if ((!groups || groups->empty()) && remainder.isNull()) {
      records.push_back(ollamaRecord(bucketDay, bucket, "Other usage"));
      continue;
    }
    if (groups) {
      for (const JSON& group : *groups) records.push_back(ollamaRecord(bucketDay, group, name(group["model"])));
    }
    if (!remainder.isNull()) records.push_back(ollamaRecord(bucketDay, remainder, "Other usage"));
  }
  const std::string start = std::max(start_, day(usage["from"]));
  const std::string end = std::min(end_, day(usage["until"]));

  const JSON balance = read(address("/api/balance"), {});
  ProviderUsage::Decimals credits;
  credits.emplace("Purchased credits", amount(balance["purchased"]["balance_usd"]));
  if (const JSON& included = balance["included"]["balance_usd"]; !included.isNull()) {
    credits.emplace("Included credits", amount(included));
  }
  return {start, end, fetchedAt_, std::move(records), {}, std::move(credits)};
}

ProviderUsage::Record ProviderUsageAPI::ollamaRecord(const std::string& day, const JSON& usage,
                                                      const std::string& model) const {
  ProviderUsage::Metrics metrics;
  const PyDecimal requests = amount(usage["request_count"]);
  if (const JSON& spend = usage["usage_usd"]; !spend.isNull()) metrics.spend.emplace("USD", amount(spend));
  metrics.quantities.emplace("Requests", requests);
  const JSON& input = usage["input_tokens"];
  const JSON& output = usage["output_tokens"];
  if (!input.isNull() && !output.isNull()) metrics.quantities.emplace("Tokens", amount(input) + amount(output));
  metrics.hasUnpricedUsage = metrics.spend.empty() && requests > PyDecimal::zero();
  return {day, std::nullopt, model, std::move(metrics)};
}

}  // namespace pendrel
