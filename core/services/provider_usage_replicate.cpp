// ProviderUsageAPI's Replicate flow: predictions newest first, followed by next links until one is older than the window.
#include <optional>

#include "core/platform/url_components.h"
#include "core/services/provider_usage_api.h"

namespace pendrel {

std::vector<ProviderUsage::Record> ProviderUsageAPI::replicateActivity() const {
  const std::string predictions = address("/v1/predictions");
  // The credential goes with every page, so a next link may only lead back to the predictions listing.
  const std::optional<URLComponents> base = URLComponents::parse(predictions);
  const std::optional<std::string> host = base ? base->host : std::nullopt;
  const auto followable = [&](const std::string& link) {
    const std::optional<URLComponents> url = URLComponents::parse(link);
    return url && host && url->scheme == "https" && url->host == host && !url->port && !url->user && !url->password &&
           !url->fragment && url->path == "/v1/predictions";
  };

  std::vector<ProviderUsage::Record> records;
  std::set<std::string> seen;
  Listing listing;
  std::string url = predictions;
  for (;;) {
    useOnce(listing, url);
    const JSON answer = read(url, {});
    const JSON::Array* results = answer["results"].arrayValue();
    if (!results) throw unreadable();
    for (const JSON& prediction : *results) {
      const std::string created = day(prediction["created_at"]);
      if (created < start_) return records;
      if (created >= end_) continue;
      if (!seen.insert(name(prediction["id"])).second) continue;
      ProviderUsage::Metrics metrics;
      metrics.quantities.emplace("Predictions", PyDecimal(1));
      if (const JSON& seconds = prediction["metrics"]["predict_time"]; !seconds.isNull()) {
        metrics.quantities.emplace("Processing seconds", amount(seconds));
      }
      const std::string* model = prediction["model"].string();
      records.push_back({created, std::nullopt, model && !model->empty() ? *model : "Unknown model", metrics});
    }
    if (answer["next"].isNull()) return records;
    url = name(answer["next"]);
    if (!followable(url)) throw unreadable();
    continuing(listing);
  }
}

}  // namespace pendrel
