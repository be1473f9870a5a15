// Catalog: per-model token prices from the cached OpenRouter catalogue, and an entry's cost in US dollars.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/engine/ledger/database.h"
#include "core/engine/base/decimal.h"
#include "core/engine/base/json.h"
#include "core/platform/unicode.h"

namespace pendrel {

struct Entry;

// A snapshot of the model catalogue that the OpenRouter import keeps in the
// ledger setting "openrouter_catalog", read once per operation and immutable
// afterwards, so any thread may read it. Anything that cannot be priced
// gives nothing, never an error.
class Catalog {
 public:
  // Meter name ("input", "cached", "output", "cache_write", "cache_write_1h",
  // "web_search") → US dollars per token, or per search.
  using Rates = std::map<std::string, PyDecimal, std::less<>>;
  // Prices that replace the base ones from a prompt size on.
  struct Tier {
    std::int64_t minimumPromptTokens = 0;
    Rates rates;
  };

  // Until this instant "codex-auto-review" is served by gpt-5.4, from it on by gpt-5.6-luna.
  static constexpr std::string_view autoReview = "codex-auto-review";
  static constexpr std::int64_t autoReviewSwitch = 1785369600000;  // 2026-07-30 00:00:00 UTC
  // Until this instant "kimi-for-coding" is served by kimi-k2.5, from it on by kimi-k2.6.
  static constexpr std::int64_t kimiK26Switch = 1776698890072;  // 2026-04-20 15:28:10.072 UTC

  // Reads and parses the setting (an empty catalogue when it is absent).
  // Throws the settings store's error, or the parser's for text that is not JSON.
  explicit Catalog(Database& db);

  // The stored document's "fetched_at", null when it has none.
  const JSON& fetchedAt() const { return fetchedAt_; }

  // The catalogue id of a model as an agent reports it, or nothing when no
  // catalogue model answers to it.
  std::optional<std::string> model(const std::optional<std::string>& provider,
                                   const std::optional<std::string>& name) const;
  // The entry's recorded cost when it has one that reads as a number, else its estimate.
  std::optional<PyDecimal> quote(const Entry& entry) const;
  // The entry's cost from its token counts; nothing when its model is not in
  // the catalogue or a counted meter has no price.
  std::optional<PyDecimal> estimate(const Entry& entry) const;
  // The prices of a catalogue model for a prompt of the given size, with the
  // cache prices its family implies filled in; empty for an unknown id.
  const Rates& ratesFor(std::string_view id, std::optional<std::int64_t> promptTokens) const;

  // The model that actually served a name at an instant (Unix milliseconds):
  // only the two dated switches change a name, and only with an instant other than 0.
  static std::optional<std::string> servedModel(const std::optional<std::string>& model,
                                                std::optional<std::int64_t> at);
  // The price factor of a service tier ("priority" reads as "fast") for a
  // catalogue id; 1 for tiers and models the table does not list.
  static PyDecimal tierMultiplier(const std::optional<std::string>& tier, std::string_view id);
  // An Anthropic id in its family-first form with a dotted version
  // (anthropic/claude-4-6-opus → anthropic/claude-opus-4.6); any other id unchanged.
  static std::string anthropicID(std::string_view id);

 private:
  // Cache prices as multiples of the input price, in the order they are filled in.
  using CacheDefaults = std::array<std::pair<std::string_view, PyDecimal>, 3>;
  struct TierMultipliers {
    std::map<std::string, PyDecimal, std::less<>> exact;
    std::vector<std::pair<std::string, PyDecimal>> prefixes;
  };

  // The fixed tables, built once per process on first use.
  static const std::map<std::string, CacheDefaults, std::less<>>& cacheDefaults();
  static const std::vector<std::pair<unicode::Regex, std::string>>& modelNamespaces();
  static const std::map<std::string, std::string, std::less<>>& namespaces();
  static const std::map<std::string, std::string, std::less<>>& providerNamespaces();
  static const unicode::Regex& modelID();
  static const std::array<unicode::Regex, 2>& anthropicPatterns();
  static const unicode::Regex& dateSuffix();
  static const std::map<std::string, TierMultipliers, std::less<>>& tierMultipliers();

  // A reported name and its provider, absent kept apart from empty; the
  // views look one up without copying the texts.
  struct ModelKey {
    std::optional<std::string> provider;
    std::string name;
  };
  struct ModelKeyView {
    std::optional<std::string_view> provider;
    std::string_view name;
  };
  struct ModelKeyHash {
    using is_transparent = void;
    std::size_t operator()(const ModelKeyView& key) const;
    std::size_t operator()(const ModelKey& key) const { return (*this)(view(key)); }
  };
  struct ModelKeyEqual {
    using is_transparent = void;
    bool operator()(const ModelKeyView& a, const ModelKeyView& b) const {
      return a.provider == b.provider && a.name == b.name;
    }
    bool operator()(const ModelKey& a, const ModelKeyView& b) const { return (*this)(view(a), b); }
    bool operator()(const ModelKeyView& a, const ModelKey& b) const { return (*this)(a, view(b)); }
    bool operator()(const ModelKey& a, const ModelKey& b) const { return (*this)(view(a), view(b)); }
  };
  static ModelKeyView view(const ModelKey& key) {
    return {key.provider ? std::optional<std::string_view>(*key.provider) : std::nullopt, key.name};
  }

  // Answers of model() already found: every entry of a report asks, with
  // few distinct names. Shared by copies, which hold the same catalogue.
  // Answers are never removed or changed, so a reference to one stays good.
  struct ModelMemo {
    std::mutex lock;
    std::unordered_map<ModelKey, std::optional<std::string>, ModelKeyHash, ModelKeyEqual> ids;
  };

  // model() of a non-empty reported name, from the memo.
  const std::optional<std::string>& modelOf(std::optional<std::string_view> provider, std::string_view reported) const;
  // The name servedModel gives, for an instant other than 0.
  static std::string_view served(std::string_view model, std::int64_t at);

  // The cache prices the id's family sets from its input price, where the rates have none.
  static void fillCacheDefaults(std::string_view id, Rates& rates);

  std::optional<std::string> resolveModel(const std::optional<std::string>& provider, const std::string& reported) const;

  std::shared_ptr<ModelMemo> modelMemo_ = std::make_shared<ModelMemo>();
  JSON fetchedAt_;
  std::map<std::string, Rates, std::less<>> rates_;
  std::map<std::string, std::vector<Tier>, std::less<>> tiers_;
  std::map<std::string, std::string, std::less<>> aliases_;
};

}  // namespace pendrel
