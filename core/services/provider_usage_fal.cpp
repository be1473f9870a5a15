// ProviderUsageAPI's fal flow: the usage series and the key list, each followed by its cursor.
#include "core/services/provider_usage_api.h"

#include <optional>

namespace pendrel {

void ProviderUsageAPI::eachCursorPage(std::string_view url, const QueryItems& items,
                                      const std::function<void(const JSON& answer)>& page) const {
  Listing listing;
  QueryItems request = items;
  for (;;) {
    const JSON answer = read(url, request);
    page(answer);
    const JSON& cursor = answer["next_cursor"];
    if (cursor.isNull()) {
      // Only an explicit end is an end: a list that merely stops could be cut short.
      if (answer["has_more"].boolValue() != false) throw paginationFailure();
      return;
    }
    const std::string* text = cursor.string();
    if (!text || text->empty()) throw paginationFailure();
    useOnce(listing, *text);
    continuing(listing);
    request = items;
    request.emplace_back("cursor", *text);
  }
}

ProviderUsage::Cache ProviderUsageAPI::fetchFal() const {
  QueryItems usageItems = daily();
  usageItems.emplace_back("timezone", "UTC");
  usageItems.emplace_back("expand", "auth_method_structured");
  std::vector<ProviderUsage::Record> records;
  eachCursorPage(address("/v1/models/usage"), usageItems, [&](const JSON& answer) {
    const auto record = [this](const std::string& day, const JSON& result) {
      std::optional<std::string> keyID;
      if (const std::string* id = result["auth_method_structured"]["api_key_id"].string(); id && !id->empty()) {
        keyID = *id;
      }
      return ProviderUsage::Record{day, std::move(keyID), name(result["endpoint_id"]),
                                   pricedMetrics(result, "cost_total")};
    };
    for (ProviderUsage::Record& record : timeSeries(answer, record)) records.push_back(std::move(record));
  });
  std::vector<ProviderUsage::Key> listed;
  eachCursorPage(address("/v1/keys"), {{"limit", "100"}}, [&](const JSON& answer) {
    const JSON::Array* keys = answer["keys"].arrayValue();
    if (!keys) throw unreadable();
    for (const JSON& key : *keys) {
      std::string id = name(key["key_id"]);
      const std::string* alias = key["alias"].string();
      std::string label = alias && !alias->empty() ? *alias : id;
      listed.push_back({std::move(id), std::move(label)});
    }
  });
  std::vector<ProviderUsage::Key> keys = mergeKeys(listed, records);
  return {start_, end_, fetchedAt_, std::move(records), std::move(keys), std::nullopt};
}

}  // namespace pendrel
