// ProviderUsageAPI's OpenRouter flow: the key list by offset, then the activity of each routed key.
#include <optional>

#include "core/platform/full_match.h"
#include "core/platform/url_components.h"
#include "core/services/openrouter_activity.h"
#include "core/services/provider_usage_api.h"

namespace pendrel {
namespace {

// The activity path of the account activity address, on whichever host the value was given.
const std::string& activityPath() {
  static const std::string path = URLComponents::parse(OpenRouterActivity::url)->path;
  return path;
}

}  // namespace

ProviderUsage::Cache ProviderUsageAPI::fetchOpenRouter(const std::set<std::string>& mappedKeys) const {
  std::vector<ProviderUsage::Key> keys;
  std::set<std::string> hashes;
  Listing listing;
  for (;;) {
    const JSON answer = read(address("/api/v1/keys"), {{"include_disabled", "true"},
                                                       {"include_expired", "true"},
                                                       {"offset", std::to_string(keys.size())}});
    const JSON::Array* data = answer["data"].arrayValue();
    if (!data) throw unreadable();
    if (data->empty()) break;
    for (const JSON& key : *data) {
      const std::string hash = name(key["hash"]);
      // The hash goes into the activity request's query: only a well-formed, new one is followed.
      if (!fullMatch("[a-fA-F0-9]{64}", hash) || !hashes.insert(hash).second) throw paginationFailure();
      std::string label = hash;
      if (const std::string* given = key["name"].string(); given && !given->empty()) {
        label = *given;
      } else if (const std::string* other = key["label"].string()) {
        label = *other;
      }
      keys.push_back({hash, std::move(label)});
    }
    continuing(listing);
  }
  std::vector<ProviderUsage::Record> records;
  for (const ProviderUsage::Key& key : keys) {
    if (!mappedKeys.count(key.id)) continue;
    for (ProviderUsage::Record& record : openRouterActivity(key.id)) records.push_back(std::move(record));
  }
  return {start_, end_, fetchedAt_, std::move(records), std::move(keys), std::nullopt};
}

std::vector<ProviderUsage::Record> ProviderUsageAPI::openRouterActivity(const std::string& hash) const {
  const JSON answer = read(address(activityPath()), {{"api_key_hash", hash}});
  const JSON::Array* data = answer["data"].arrayValue();
  if (!data) throw unreadable();
  std::vector<ProviderUsage::Record> records;
  for (OpenRouterActivity::Row& row : OpenRouterActivity::decodeRows(*data, start_, end_)) {
    ProviderUsage::Metrics metrics;
    metrics.spend.emplace("USD", std::move(row.spend));
    metrics.quantities.emplace("Requests", PyDecimal(row.requests));
    metrics.quantities.emplace("Tokens", PyDecimal(row.tokens));
    records.push_back({std::move(row.day), hash, std::move(row.model), std::move(metrics)});
  }
  return records;
}

}  // namespace pendrel
