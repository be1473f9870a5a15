// ProviderUsageAPI: the credential check, the window, the one request primitive with its messages, and the field readers.
#include "core/services/provider_usage_api.h"

#include <algorithm>
#include <exception>
#include <optional>

#include "core/engine/base/day.h"
#include "core/engine/base/error.h"
#include "core/engine/base/text.h"
#include "core/platform/full_match.h"
#include "core/platform/unicode.h"

namespace pendrel {
namespace {

constexpr double timeoutSeconds = 10;
constexpr std::size_t answerLimit = 8388608;
constexpr std::int64_t windowDays = 30;
constexpr std::size_t nameLimit = 512;
constexpr int requestLimit = 100;

const PyDecimal& largestAmount() {
  static const PyDecimal value(1000000000000000);
  return value;
}

std::string displayName(AIProvider provider) { return std::string(name(provider)); }

}  // namespace

const ProviderUsageAPI::Hosts& ProviderUsageAPI::defaultHosts() {
  static const Hosts hosts = {"https://openrouter.ai", "https://api.fal.ai", "https://platform.higgsfield.ai",
                              "https://api.replicate.com", "https://ollama.com"};
  return hosts;
}

JSON ProviderUsageAPI::httpGet(const std::string& url, const HTTP::Headers& headers) {
  const HTTP::Response response =
      HTTP::send(url, "GET", headers, std::nullopt, timeoutSeconds, answerLimit, false, false);
  return JSON::parse(response.body, true);
}

ProviderUsageAPI::ProviderUsageAPI(AIProvider provider, std::string_view credential, std::int64_t now, Getter get,
                                   Hosts hosts)
    : provider_(provider), get_(std::move(get)), hosts_(std::move(hosts)) {
  const std::string trimmed = pythonStripped(credential);
  const bool valid = fullMatch("[A-Za-z0-9._~+/=:-]{1,512}", trimmed) &&
                     (provider != AIProvider::higgsfield || fullMatch("[A-Za-z0-9_-]+:[A-Za-z0-9_-]+", trimmed));
  if (!valid) throw EngineError::invalid("Enter a valid " + displayName(provider) + " credential.");
  const bool keyScheme = provider == AIProvider::fal || provider == AIProvider::higgsfield;
  headers_ = {{"Authorization", (keyScheme ? "Key " : "Bearer ") + trimmed}, {"Accept", "application/json"}};
  const Day today = Day::local(now, TimeZone::utc());
  start_ = today.adding(-windowDays).iso();
  end_ = today.iso();
  fetchedAt_ = static_cast<double>(now) / 1000.0;
}

ProviderUsage::Cache ProviderUsageAPI::fetch(const std::set<std::string>& mappedKeys) const {
  switch (provider_) {
    case AIProvider::openrouter: return fetchOpenRouter(mappedKeys);
    case AIProvider::fal: return fetchFal();
    case AIProvider::higgsfield: {
      std::vector<ProviderUsage::Record> records = higgsfieldActivity();
      std::vector<ProviderUsage::Key> keys = mergeKeys({}, records);
      return {start_, end_, fetchedAt_, std::move(records), std::move(keys), std::nullopt};
    }
    case AIProvider::replicate: return {start_, end_, fetchedAt_, replicateActivity(), {}, std::nullopt};
    case AIProvider::ollama: return fetchOllama();
  }
  throw unreadable();
}

JSON ProviderUsageAPI::read(std::string_view url, const QueryItems& items) const {
  std::string target(url);
  if (!items.empty()) {
    target += '?';
    target += HTTP::query(items);
  }
  const std::string who = displayName(provider_);
  // The getter's own texts may hold the URL or the server's words; only fixed messages leave here.
  try {
    return get_(target, headers_);
  } catch (const HTTP::Failure& failure) {
    switch (failure.kind()) {
      case HTTP::Failure::Kind::status: {
        const std::string code = std::to_string(failure.code());
        if (failure.code() == 401 || failure.code() == 403) {
          throw EngineError::invalid(who + " denied access. Check the key and its usage permissions (HTTP " + code +
                                     ").");
        }
        throw EngineError::invalid(who + " usage request failed (HTTP " + code + ").");
      }
      case HTTP::Failure::Kind::transport:
        throw EngineError::invalid("Could not reach " + who + " to refresh usage.");
      case HTTP::Failure::Kind::tooLarge: throw EngineError::invalid(who + " returned too much data in one page.");
    }
    throw unreadable();
  } catch (...) {
    throw unreadable();
  }
}

std::string ProviderUsageAPI::name(const JSON& value) const {
  const std::string* text = value.string();
  if (!text || text->empty() || unicode::graphemeCount(*text) > nameLimit) throw unreadable();
  return *text;
}

std::string ProviderUsageAPI::day(const JSON& value) const {
  const std::string text = name(value);
  const std::string_view prefix = unicode::graphemePrefix(text, 10);
  const std::optional<Day> parsed = Day::fields(prefix);
  if (!parsed || !parsed->isValid()) throw unreadable();
  return std::string(prefix);
}

PyDecimal ProviderUsageAPI::amount(const JSON& value) const {
  std::optional<std::string> text = value.decimalText();
  if (!text) text = value.stringValue();
  if (!text) {
    const std::optional<std::int64_t> whole = value.intValue();
    if (!whole) throw unreadable();
    text = std::to_string(*whole);
  }
  if (!fullMatch("[0-9]+(\\.[0-9]+)?([eE][+-]?[0-9]+)?", *text)) throw unreadable();
  // fromText refuses exponents past the project's bound, so that no answer
  // can make an amount of millions of digits.
  const std::optional<PyDecimal> number = PyDecimal::fromText(*text);
  if (!number || *number > largestAmount()) throw unreadable();
  return *number;
}

ProviderUsageAPI::QueryItems ProviderUsageAPI::daily() const {
  return {{"start", start_ + "T00:00:00Z"},
          {"end", end_ + "T00:00:00Z"},
          {"timeframe", "day"},
          {"bound_to_timeframe", "false"},
          {"expand", "time_series"}};
}

std::vector<ProviderUsage::Key> ProviderUsageAPI::mergeKeys(const std::vector<ProviderUsage::Key>& listed,
                                                            const std::vector<ProviderUsage::Record>& observed) {
  std::vector<ProviderUsage::Key> merged;
  std::set<std::string> kept;
  for (const ProviderUsage::Key& key : listed) {
    if (kept.insert(key.id).second) merged.push_back(key);
  }
  std::set<std::string> unlisted;
  for (const ProviderUsage::Record& record : observed) {
    if (record.keyID && !kept.count(*record.keyID)) unlisted.insert(*record.keyID);
  }
  for (const std::string& id : unlisted) merged.push_back({id, id});
  return merged;
}

EngineError ProviderUsageAPI::unreadable() const {
  return EngineError::invalid(displayName(provider_) + " returned an unreadable usage response.");
}

EngineError ProviderUsageAPI::paginationFailure() const {
  return EngineError::invalid(displayName(provider_) +
                              " usage pagination did not complete. The last successful sync is still available.");
}

void ProviderUsageAPI::continuing(Listing& listing) const {
  if (++listing.answers >= requestLimit) throw paginationFailure();
}

void ProviderUsageAPI::useOnce(Listing& listing, const std::string& continuation) const {
  if (!listing.used.insert(continuation).second) throw paginationFailure();
}

std::string ProviderUsageAPI::address(std::string_view path) const {
  return hosts_[static_cast<std::size_t>(provider_)] + std::string(path);
}

}  // namespace pendrel
