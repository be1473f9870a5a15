// ProviderUsageAPI: one AI provider's recent usage, keys and balance, fetched with the user's credential into one cache.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/billing/provider_usage.h"
#include "core/engine/base/decimal.h"
#include "core/engine/base/error.h"
#include "core/engine/base/json.h"
#include "core/engine/external/http.h"

namespace pendrel {

// A fetch blocks its caller, one request at a time, and either returns a
// whole cache or throws EngineError::invalid naming the provider: nothing
// partial, no retry, nothing written (storing is ProviderUsage::replace).
// The credential goes only into the Authorization header, and only to the
// hosts of the table the value was made with.
class ProviderUsageAPI {
 public:
  // Performs one GET of a complete URL with the headers and parses the answer.
  using Getter = std::function<JSON(const std::string& url, const HTTP::Headers& headers)>;
  // Scheme and authority of each provider's interface, in AIProvider order.
  using Hosts = std::array<std::string, allProviders.size()>;
  using QueryItems = std::vector<std::pair<std::string, std::string>>;

  // The providers' public API hosts. No environment variable changes them,
  // so that a credential cannot be sent anywhere else.
  static const Hosts& defaultHosts();
  // GET with a 10-second time-out, at most 8 MiB, no redirects and never the
  // test root; numbers with a fraction or exponent keep their exact text.
  // Throws HTTP::Failure, or the parser's error for a body that is not JSON.
  static JSON httpGet(const std::string& url, const HTTP::Headers& headers);

  // Checks the credential (trimmed) and sets the headers and the window of
  // the 30 complete UTC days before the day of `now` (Unix milliseconds).
  // Throws "Enter a valid <name> credential."; makes no request.
  ProviderUsageAPI(AIProvider provider, std::string_view credential, std::int64_t now, Getter get = httpGet,
                   Hosts hosts = defaultHosts());

  // Runs the provider's requests and builds its cache. Only OpenRouter uses
  // `mappedKeys`: the keys whose activity is asked for.
  ProviderUsage::Cache fetch(const std::set<std::string>& mappedKeys) const;

  AIProvider provider() const { return provider_; }
  // "YYYY-MM-DD": the first day of the window and its exclusive end.
  const std::string& start() const { return start_; }
  const std::string& end() const { return end_; }
  // Unix seconds.
  double fetchedAt() const { return fetchedAt_; }

  // One request of `url` with the query items in order; every failure
  // becomes the provider's message for its class, without the URL.
  JSON read(std::string_view url, const QueryItems& items) const;
  // The readers of answer fields; each refusal is the unreadable-response failure.
  // A text of 1 to 512 characters, unchanged.
  std::string name(const JSON& value) const;
  // The "YYYY-MM-DD" that begins a text.
  std::string day(const JSON& value) const;
  // A non-negative plain or scientific decimal of at most 10^15, exactly.
  PyDecimal amount(const JSON& value) const;
  // The query items of the daily usage series of fal and Higgsfield.
  QueryItems daily() const;
  // The listed keys, first of each id, then every other key id the records
  // name, sorted, each named by its id.
  static std::vector<ProviderUsage::Key> mergeKeys(const std::vector<ProviderUsage::Key>& listed,
                                                   const std::vector<ProviderUsage::Record>& observed);

  // The records of one OpenRouter key's activity in the window.
  std::vector<ProviderUsage::Record> openRouterActivity(const std::string& hash) const;
  std::vector<ProviderUsage::Record> higgsfieldActivity() const;
  std::vector<ProviderUsage::Record> replicateActivity() const;
  // One Ollama usage object of a day as a record of the model.
  ProviderUsage::Record ollamaRecord(const std::string& day, const JSON& usage, const std::string& model) const;

 private:
  // The continuation state of one listing.
  struct Listing {
    int answers = 0;
    std::set<std::string> used;
  };

  EngineError unreadable() const;
  EngineError paginationFailure() const;
  // Counts an answer that asks for more; the 100th such one fails.
  void continuing(Listing& listing) const;
  // A continuation (cursor or link) not handed out before in the listing.
  void useOnce(Listing& listing, const std::string& continuation) const;
  std::string address(std::string_view path) const;
  // Day buckets of a usage series inside the window, each result read by `result`.
  std::vector<ProviderUsage::Record> timeSeries(
      const JSON& answer, const std::function<ProviderUsage::Record(const std::string&, const JSON&)>& result) const;
  // Spend under a three-capital-letter currency, and one quantity under its unit.
  ProviderUsage::Metrics pricedMetrics(const JSON& result, std::string_view costField) const;

  ProviderUsage::Cache fetchOpenRouter(const std::set<std::string>& mappedKeys) const;
  ProviderUsage::Cache fetchFal() const;
  ProviderUsage::Cache fetchOllama() const;
  // Hands each answer of a cursor listing to `page`, following "next_cursor" until "has_more" is false.
  void eachCursorPage(std::string_view url, const QueryItems& items,
                      const std::function<void(const JSON& answer)>& page) const;

  AIProvider provider_;
  HTTP::Headers headers_;
  Getter get_;
  Hosts hosts_;
  std::string start_;
  std::string end_;
  double fetchedAt_;
};

}  // namespace pendrel
