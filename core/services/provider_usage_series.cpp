// ProviderUsageAPI: the daily usage series that fal and Higgsfield share, and their priced results.
#include "core/platform/full_match.h"
#include "core/services/provider_usage_api.h"

namespace pendrel {

std::vector<ProviderUsage::Record> ProviderUsageAPI::timeSeries(
    const JSON& answer, const std::function<ProviderUsage::Record(const std::string&, const JSON&)>& result) const {
  const JSON::Array* buckets = answer["time_series"].arrayValue();
  if (!buckets) throw unreadable();
  std::vector<ProviderUsage::Record> records;
  for (const JSON& bucket : *buckets) {
    const std::string bucketDay = day(bucket["bucket"]);
    if (bucketDay < start_ || bucketDay >= end_) continue;
    const JSON::Array* results = bucket["results"].arrayValue();
    if (!results) throw unreadable();
    for (const JSON& each : *results) records.push_back(result(bucketDay, each));
  }
  return records;
}

ProviderUsage::Metrics ProviderUsageAPI::pricedMetrics(const JSON& result, std::string_view costField) const {
  const std::string currency = name(result["currency"]);
  if (!fullMatch("[A-Z]{3}", currency)) throw unreadable();
  ProviderUsage::Metrics metrics;
  metrics.spend.emplace(currency, amount(result[costField]));
  metrics.quantities.emplace(name(result["unit"]), amount(result["quantity"]));
  return metrics;
}

}  // namespace pendrel
