// ProviderUsageAPI's Higgsfield flow: the usage series by page number, keyed by the UUID of the key used.
#include <optional>

#include "core/platform/unicode.h"
#include "core/platform/uuid.h"
#include "core/services/provider_usage_api.h"

namespace pendrel {
namespace {

// The key's id in one spelling whatever case the answer used.
std::optional<std::string> keyOf(const JSON& value) {
  const std::string* text = value.string();
  if (!text) return std::nullopt;
  const std::optional<UUID> uuid = UUID::parse(*text);
  if (!uuid) return std::nullopt;
  return unicode::lowercased(uuid->text());
}

}  // namespace

std::vector<ProviderUsage::Record> ProviderUsageAPI::higgsfieldActivity() const {
  const auto record = [this](const std::string& day, const JSON& result) {
    return ProviderUsage::Record{day, keyOf(result["auth_method"]), name(result["model"]),
                                 pricedMetrics(result, "cost")};
  };
  std::vector<ProviderUsage::Record> records;
  Listing listing;
  for (std::int64_t page = 1;; ++page) {
    QueryItems items = daily();
    items.emplace_back("expand", "auth_method");
    items.emplace_back("limit", "100");
    items.emplace_back("page", std::to_string(page));
    const JSON answer = read(address("/models/usage"), items);
    for (ProviderUsage::Record& each : timeSeries(answer, record)) records.push_back(std::move(each));
    const std::optional<std::int64_t> total = answer["total"].intValue();
    const std::optional<std::int64_t> limit = answer["limit"].intValue();
    if (!total || *total < 0 || !limit || *limit < 1 || *limit > 100 || answer["page"].intValue() != page) {
      throw unreadable();
    }
    if (*limit * page >= *total) return records;
    continuing(listing);
  }
}

}  // namespace pendrel
