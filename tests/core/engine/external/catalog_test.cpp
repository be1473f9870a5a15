// Model price catalogue: reading the cached catalogue, finding reported models, and pricing entries in US dollars.
#include "core/engine/external/catalog.h"

#include <gtest/gtest.h>

#include "core/engine/ledger/entry.h"
#include "core/engine/base/error.h"
#include "core/engine/ledger/schema.h"
#include "core/engine/ledger/settings.h"
#include "tests/support/engine_errors.h"

namespace pendrel {
namespace {

// Prices as the import writes them: mostly texts, some JSON numbers.
constexpr std::string_view catalogue = R"({
  "fetched_at": "2026-05-01T08:00:00Z",
  "models": {
    "openai/gpt-5.4": {"rates": {"input": "0.0000025", "output": "0.000015"}},
    "openai/gpt-5.5": {"rates": {"input": "0.000003", "output": "0.000015"}},
    "openai/gpt-5.6-luna": {"rates": {"input": "0.000001", "output": "0.000004"}},
    "openai/o3": {"rates": {"input": "0.000003", "output": "0.000015", "web_search": "0.01"}},
    "anthropic/claude-opus-4.6": {"rates": {"input": "0.000005", "output": "0.000025"}},
    "anthropic/claude-sonnet-4.5": {"rates": {"input": "0.000003", "output": "0.000015"},
                                    "canonical": "anthropic/claude-4-5-sonnet-20250929"},
    "anthropic/claude-opus-4.1": {"rates": {"input": "0.000015"}, "canonical": "anthropic/claude-opus-4-1-20250805"},
    "anthropic/claude-opus-4.1-thinking": {"rates": {"input": "0.000015"}, "canonical": "anthropic/claude-4.1-opus-20250805"},
    "google/gemini-2.5-pro": {
      "rates": {"input": "0.00000125", "output": "0.00001"},
      "tiers": [{"min_prompt_tokens": 0, "rates": {"input": "0.00000125", "output": "0.00001"}},
                {"min_prompt_tokens": 200000, "rates": {"input": "0.0000025"}}]},
    "deepseek/deepseek-chat-v3.1": {"rates": {"input": "0.0000002", "output": "0.0000008"},
                                    "canonical": "deepseek/deepseek-chat-v3.1-0821"},
    "x-ai/grok-4": {"rates": {"input": "0.000003"}, "canonical": "openai/grok-4-0709"},
    "x-ai/grok-4-fast": {"rates": {"input": "0.0000002"}, "canonical": "x-ai/Grok-4-Fast"},
    "moonshotai/kimi-k2.5": {"rates": {"input": "0.0000006", "output": "0.0000025"}},
    "moonshotai/kimi-k2.6": {"rates": {"input": "0.0000008", "output": "0.000003"}},
    "qwen/qwen3-coder": {"rates": {"input": "0.0000004"}, "canonical": "qwen/qwen3-coder-480b"},
    "qwen/qwen3-coder:free": {"rates": {"input": 0}, "canonical": "qwen/qwen3-coder-480b"},
    "meta/llama-4": {"rates": {"input": "0.000001", "cache_write": "0.00000125", "output": "0.000002"}},
    "meta/llama-4-lite": {"rates": {"input": "0.000001", "output": "0.000002"}},
    "local-model": {"rates": {"input": "0.000001"}},
    "openai/gpt-5-listed": {},
    "openai/GPT-4o": {"rates": {"input": "0.0000025"}}
  }
})";

class CatalogTest : public ::testing::Test {
 protected:
  void SetUp() override { db.script(Schema::tables); }

  Database db{":memory:"};

  Catalog load(std::string_view document) {
    Store::setSetting(db, "openrouter_catalog", document);
    return Catalog(db);
  }
};

std::string text(const std::optional<PyDecimal>& value) { return value ? value->description() : "unpriced"; }

std::string describe(const Catalog::Rates& rates) {
  std::string out;
  for (const auto& [meter, price] : rates) out += meter + "=" + price.description() + " ";
  return out;
}

TEST_F(CatalogTest, AbsentSettingIsTheEmptyCatalogue) {
  const Catalog catalog(db);
  EXPECT_TRUE(catalog.fetchedAt().isNull());
  EXPECT_EQ(catalog.model("codex", "gpt-5.4"), std::nullopt);
  EXPECT_TRUE(catalog.ratesFor("openai/gpt-5.4", 1000).empty());
}

TEST_F(CatalogTest, FetchedAtIsKeptAsStored) {
  EXPECT_EQ(load(catalogue).fetchedAt(), JSON("2026-05-01T08:00:00Z"));
  EXPECT_EQ(load(R"({"fetched_at": 1714550400.5, "models": {}})").fetchedAt(), JSON(1714550400.5));
  EXPECT_TRUE(load(R"({"models": {}})").fetchedAt().isNull());
}

TEST_F(CatalogTest, StoredTextThatIsNotJSONFailsTheBuild) {
  Store::setSetting(db, "openrouter_catalog", R"({"models": )");
  EXPECT_TRUE(test::errorMessage([&] { Catalog{db}; }).starts_with("Invalid JSON: "));
}

TEST_F(CatalogTest, DocumentsWithoutAModelsObjectPriceNothing) {
  for (const std::string_view document : {R"([1, 2])", R"({"models": [["openai/gpt-5.4", {}]]})", R"("text")"}) {
    const Catalog catalog = load(document);
    EXPECT_EQ(catalog.model("codex", "gpt-5.4"), std::nullopt) << document;
  }
}

// Integers and texts read exactly, doubles as their exact binary value;
// everything else is skipped rather than refused.
TEST_F(CatalogTest, PricesReadFromNumbersAndNumericTexts) {
  const Catalog catalog = load(R"({"models": {"meta/m": {"rates": {
      "int": 2, "double": 0.1, "text": " 1.50 ", "exponent": "25E-7", "underscored": "1_000",
      "null": null, "bool": true, "list": [1], "object": {"a": 1}, "word": "free", "empty": "",
      "huge": "1e999999"}}}})");
  EXPECT_EQ(describe(catalog.ratesFor("meta/m", std::nullopt)),
            "double=0.1000000000000000055511151231257827021181583404541015625 exponent=0.0000025 "
            "int=2 text=1.50 underscored=1000 ");
}

TEST_F(CatalogTest, ReportedModelsFindTheirCatalogueId) {
  const Catalog catalog = load(catalogue);
  struct Case {
    std::optional<std::string> provider;
    std::optional<std::string> name;
    std::optional<std::string> id;
  };
  const Case cases[] = {
      // Agent providers name the namespace.
      {"codex", "gpt-5.4", "openai/gpt-5.4"},
      {"claude", "claude-opus-4-6", "anthropic/claude-opus-4.6"},
      {"claude", "gpt-5.4", std::nullopt},
      // Other providers fall back to the name patterns, matched in lower case but not applied to the id.
      {"cursor", "gpt-5.4", "openai/gpt-5.4"},
      {std::nullopt, "gpt-5.4", "openai/gpt-5.4"},
      {"cursor", "GPT-5.4", std::nullopt},
      {"cursor", "GPT-4o", "openai/GPT-4o"},
      {std::nullopt, "o3", "openai/o3"},
      {std::nullopt, "Claude-Opus-4-6", std::nullopt},
      {std::nullopt, "gemini-2.5-pro", "google/gemini-2.5-pro"},
      {std::nullopt, "kimi-k2.5", "moonshotai/kimi-k2.5"},
      {std::nullopt, "deepseek-chat-v3.1", "deepseek/deepseek-chat-v3.1"},
      {std::nullopt, "qwen3-coder", "qwen/qwen3-coder"},
      {std::nullopt, "grok-4", "x-ai/grok-4"},
      // No pattern: the name stays bare.
      {std::nullopt, "local-model", "local-model"},
      {std::nullopt, "o3x", std::nullopt},
      // Slashed names: the router prefix goes, known provider segments are renamed.
      {"cursor", "openrouter/openai/gpt-5.4", "openai/gpt-5.4"},
      {"codex", "openrouter/gpt-5.4", "openai/gpt-5.4"},
      {"cursor", "vertex_ai/gemini-2.5-pro", "google/gemini-2.5-pro"},
      {"codex", "xai/grok-4", "x-ai/grok-4"},
      {"codex", "grok/grok-4", "x-ai/grok-4"},
      {"claude", "claude/claude-opus-4-6", "anthropic/claude-opus-4.6"},
      {"codex", "moonshot/kimi-k2.6", "moonshotai/kimi-k2.6"},
      {"codex", "azure/gpt-5.4", std::nullopt},
      {"codex", "qwen/qwen3-coder:free", "qwen/qwen3-coder:free"},
      // Absent and empty names.
      {"codex", std::nullopt, std::nullopt},
      {"codex", "", std::nullopt},
  };
  // The second round is answered from what the first found, by a copy too;
  // one name asked with different providers keeps its different answers.
  const Catalog copy = catalog;
  for (const Catalog* asked : {&catalog, &copy}) {
    for (const Case& c : cases) {
      EXPECT_EQ(asked->model(c.provider, c.name), c.id) << c.provider.value_or("-") << " " << c.name.value_or("-");
    }
  }
}

// Every row of the namespace tables, over a catalogue that lists exactly the expected ids.
TEST_F(CatalogTest, NamespaceTables) {
  struct Case {
    std::optional<std::string> provider;
    std::string name;
    std::string id;
  };
  const Case cases[] = {
      {std::nullopt, "claude-x", "anthropic/claude-x"},  {std::nullopt, "opus-x", "anthropic/opus-x"},
      {std::nullopt, "sonnet-x", "anthropic/sonnet-x"},  {std::nullopt, "haiku-x", "anthropic/haiku-x"},
      {std::nullopt, "fable-x", "anthropic/fable-x"},    {std::nullopt, "gpt-x", "openai/gpt-x"},
      {std::nullopt, "o1", "openai/o1"},                 {std::nullopt, "o4-mini", "openai/o4-mini"},
      {std::nullopt, "codex-x", "openai/codex-x"},       {std::nullopt, "chatgpt-x", "openai/chatgpt-x"},
      {std::nullopt, "gemini-x", "google/gemini-x"},     {std::nullopt, "gemma-x", "google/gemma-x"},
      {std::nullopt, "grok-x", "x-ai/grok-x"},           {std::nullopt, "deepseek-x", "deepseek/deepseek-x"},
      {std::nullopt, "kimi-x", "moonshotai/kimi-x"},     {std::nullopt, "glm-x", "z-ai/glm-x"},
      {std::nullopt, "qwen-x", "qwen/qwen-x"},           {std::nullopt, "qwq-x", "qwen/qwq-x"},
      {std::nullopt, "minimax-x", "minimax/minimax-x"},  {std::nullopt, "mistral-x", "mistralai/mistral-x"},
      {std::nullopt, "devstral-x", "mistralai/devstral-x"}, {std::nullopt, "codestral-x", "mistralai/codestral-x"},
      {std::nullopt, "gpt5", "gpt5"},                    {std::nullopt, "o12", "o12"},
      {"grok", "opus-x", "anthropic/opus-x"},
      {"codex", "x", "openai/x"},                        {"claude", "x", "anthropic/x"},
      {"codex", "xai/x", "x-ai/x"},                      {"codex", "grok/x", "x-ai/x"},
      {"codex", "gemini/x", "google/x"},                 {"codex", "vertex_ai/x", "google/x"},
      {"codex", "moonshot/x", "moonshotai/x"},           {"codex", "zai/x", "z-ai/x"},
      {"codex", "alibaba/x", "qwen/x"},                  {"codex", "claude/x", "anthropic/x"},
      {"codex", "mistral/x", "mistralai/x"},
  };
  JSON models = JSON::object();
  for (const Case& c : cases) models.set(c.id, JSON::object());
  const Catalog catalog = load(JSON::object({{"models", models}}).pythonText(std::nullopt));
  for (const Case& c : cases) EXPECT_EQ(catalog.model(c.provider, c.name), c.id) << c.provider.value_or("-") << " " << c.name;
}

// Aliases come from each id's Anthropic form and from a well-formed canonical id
// in the same namespace; a name two ids claim belongs to neither.
TEST_F(CatalogTest, CanonicalIdsBecomeAliasesUnlessAmbiguous) {
  const Catalog catalog = load(catalogue);
  struct Case {
    std::string name;
    std::optional<std::string> id;
  };
  const Case cases[] = {
      {"anthropic/claude-4-5-sonnet-20250929", "anthropic/claude-sonnet-4.5"},
      {"anthropic/claude-sonnet-4-5-20250929", "anthropic/claude-sonnet-4.5"},
      {"anthropic/claude-4.6-opus", "anthropic/claude-opus-4.6"},
      {"deepseek/deepseek-chat-v3.1-0821", "deepseek/deepseek-chat-v3.1"},
      // Each opus 4.1 canonical id names its own model, but both normalise to anthropic/claude-opus-4.1-20250805.
      {"anthropic/claude-opus-4-1-20250805", "anthropic/claude-opus-4.1"},
      {"anthropic/claude-4.1-opus-20250805", "anthropic/claude-opus-4.1-thinking"},
      {"anthropic/claude-opus-4.1-20250805", std::nullopt},
      {"anthropic/claude-4-1-opus-20250805", std::nullopt},
      // Another namespace, and capitals, make a canonical id unusable.
      {"openai/grok-4-0709", std::nullopt},
      {"x-ai/Grok-4-Fast", std::nullopt},
      // The free variant's canonical claim does not compete with the plain id.
      {"qwen/qwen3-coder-480b", "qwen/qwen3-coder"},
  };
  for (const Case& c : cases) EXPECT_EQ(catalog.model(std::nullopt, c.name), c.id) << c.name;
}

TEST_F(CatalogTest, ColonIdsContributeNoAlias) {
  const Catalog catalog = load(R"({"models": {
      "qwen/qwen3-coder:free": {"rates": {"input": 0}, "canonical": "qwen/qwen3-coder-480b"}}})");
  EXPECT_EQ(catalog.model(std::nullopt, "qwen/qwen3-coder:free"), "qwen/qwen3-coder:free");
  EXPECT_EQ(catalog.model(std::nullopt, "qwen/qwen3-coder-480b"), std::nullopt);
}

TEST(CatalogAnthropicID, FamilyFirstWithDottedVersion) {
  const std::pair<std::string, std::string> cases[] = {
      {"anthropic/claude-opus-4-6", "anthropic/claude-opus-4.6"},
      {"anthropic/claude-4.6-opus", "anthropic/claude-opus-4.6"},
      {"anthropic/claude-4-6-opus", "anthropic/claude-opus-4.6"},
      {"anthropic/claude-3-5-sonnet-20241022", "anthropic/claude-sonnet-3.5-20241022"},
      {"anthropic/claude-haiku-4-5-20251001", "anthropic/claude-haiku-4.5-20251001"},
      {"anthropic/claude-fable-12", "anthropic/claude-fable-12"},
      {"anthropic/claude-opus-4.6", "anthropic/claude-opus-4.6"},
      // Shapes the patterns do not cover stay as they are.
      {"anthropic/claude-opus-4-123", "anthropic/claude-opus-4-123"},
      {"anthropic/claude-sonnet-4-5-thinking", "anthropic/claude-sonnet-4-5-thinking"},
      {"anthropic/claude-opus-4-6-2025", "anthropic/claude-opus-4-6-2025"},
      {"anthropic/claude-Opus-4-6", "anthropic/claude-Opus-4-6"},
      {"x/anthropic/claude-opus-4-6", "x/anthropic/claude-opus-4-6"},
      {"openai/gpt-5.4", "openai/gpt-5.4"},
  };
  for (const auto& [id, expected] : cases) EXPECT_EQ(Catalog::anthropicID(id), expected) << id;
}

TEST(CatalogServedModel, DatedSwitches) {
  struct Case {
    std::optional<std::string> model;
    std::optional<std::int64_t> at;
    std::optional<std::string> served;
  };
  const Case cases[] = {
      {"codex-auto-review", 1785369599999, "gpt-5.4"},
      {"codex-auto-review", 1785369600000, "gpt-5.6-luna"},
      {"codex-auto-review", 1, "gpt-5.4"},
      {"codex-auto-review", 0, "codex-auto-review"},
      {"codex-auto-review", std::nullopt, "codex-auto-review"},
      {"kimi-for-coding", 1776698890071, "moonshotai/kimi-k2.5"},
      {"kimi-for-coding", 1776698890072, "moonshotai/kimi-k2.6"},
      {"kimi-for-coding", -1, "moonshotai/kimi-k2.5"},
      {"kimi-for-coding", 0, "kimi-for-coding"},
      {"Codex-Auto-Review", 1785369600000, "Codex-Auto-Review"},
      {"gpt-5.4", 1785369600000, "gpt-5.4"},
      {std::nullopt, 1785369600000, std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Catalog::servedModel(c.model, c.at), c.served) << c.model.value_or("-") << " " << c.at.value_or(-7);
  }
}

TEST(CatalogTierMultiplier, TierTable) {
  struct Case {
    std::optional<std::string> tier;
    std::string id;
    std::string multiplier;
  };
  std::vector<Case> cases = {
      {"fast", "openai/gpt-5.5", "2.5"},
      {"priority", "openai/gpt-5.5", "2.5"},
      {"priority", "gpt-5.5", "2.5"},
      {"fast", "openai/gpt-5.5-20260115", "2.5"},
      {"fast", "openai/gpt-5.4-mini", "1"},
      {"fast", "openai/o3", "1"},
      {"fast", "anthropic/claude-opus-4.6", "6"},
      {"fast", "anthropic/claude-opus-4-6-20260205", "6"},
      {"fast", "anthropic/claude-opus-4.7-thinking", "6"},
      {"fast", "anthropic/claude-opus-4-8", "2"},
      {"fast", "anthropic/claude-opus-4.5", "1"},
      {"fast", "anthropic/claude-sonnet-4.6", "1"},
      {"ultrafast", "openai/gpt-6-astra", "6"},
      {"ultrafast", "openai/gpt-6.1-sol", "6"},
      {"ultrafast", "openai/gpt-6-sol", "1"},
      {"ultrafast", "anthropic/claude-opus-4.6", "1"},
      {"flex", "openai/gpt-5.4-codex", "1"},
      {"flex", "anthropic/claude-opus-4.6", "1"},
      {"Fast", "openai/gpt-5.5", "1"},
      {"turbo", "openai/gpt-5.5", "1"},
      {"", "openai/gpt-5.5", "1"},
      {std::nullopt, "openai/gpt-5.5", "1"},
  };
  for (const char* name : {"gpt-5.6-sol", "gpt-5.6-terra", "gpt-5.6-luna", "gpt-5.4", "gpt-5.3-codex", "gpt-6-astra",
                           "gpt-6-sol", "gpt-6.1-sol", "gpt-6.1-terra", "gpt-6-luna"}) {
    cases.push_back({"fast", std::string("openai/") + name, "2"});
  }
  for (const char* name : {"gpt-6-astra", "gpt-6.1-sol", "gpt-6.1-terra", "gpt-6-luna", "gpt-6-sol", "gpt-5.6-sol",
                           "gpt-5.6-terra", "gpt-5.6-luna", "gpt-5.5", "gpt-5.5-pro", "gpt-5.4", "gpt-5.4-mini",
                           "gpt-5.4-nano", "gpt-5.4-pro", "gpt-5.2", "gpt-5.1", "gpt-5", "gpt-5-mini", "gpt-5-nano",
                           "o3", "o4-mini"}) {
    cases.push_back({"flex", std::string("openai/") + name, "0.5"});
  }
  for (const Case& c : cases) {
    EXPECT_EQ(Catalog::tierMultiplier(c.tier, c.id).description(), c.multiplier) << c.tier.value_or("-") << " " << c.id;
  }
}

// Every namespace of the cache defaults, from an input price of 1.
TEST_F(CatalogTest, CachePricesDefaultPerNamespace) {
  const std::pair<std::string, std::string> cases[] = {
      {"anthropic", "cache_write=1.25 cache_write_1h=2 cached=0.1 input=1 "},
      {"openai", "cache_write=1 cache_write_1h=1 cached=0.1 input=1 "},
      {"google", "cache_write=1 cache_write_1h=1 cached=0.1 input=1 "},
      {"deepseek", "cache_write=1 cache_write_1h=1 cached=0.02 input=1 "},
      {"x-ai", "cache_write=1 cache_write_1h=1 cached=0.25 input=1 "},
      {"moonshotai", "cache_write=1 cache_write_1h=2 cached=0.1 input=1 "},
      {"z-ai", "cache_write=1 cache_write_1h=1 cached=0.2 input=1 "},
      {"qwen", "cache_write=1 cache_write_1h=1 cached=0.2 input=1 "},
      {"minimax", "cache_write=1 cache_write_1h=1 cached=0.2 input=1 "},
      {"mistralai", "cache_write=1 cache_write_1h=1 cached=0.1 input=1 "},
      {"meta", "input=1 "},
      {"Anthropic", "input=1 "},
  };
  std::string models;
  for (const auto& [space, expected] : cases) models += (models.empty() ? "\"" : ", \"") + space + "/m\": {\"rates\": {\"input\": 1}}";
  const Catalog catalog = load("{\"models\": {" + models + "}}");
  for (const auto& [space, expected] : cases) EXPECT_EQ(describe(catalog.ratesFor(space + "/m", 0)), expected) << space;
}

TEST_F(CatalogTest, CacheDefaultsFillOnlyMissingMetersAndNeedAnInputPrice) {
  const Catalog catalog = load(R"({"models": {
      "anthropic/a": {"rates": {"input": "0.000003", "cached": "0.0000005", "output": "0.000015"}},
      "anthropic/b": {"rates": {"output": "0.000015"}},
      "anthropic": {"rates": {"input": "2"}}}})");
  EXPECT_EQ(describe(catalog.ratesFor("anthropic/a", std::nullopt)),
            "cache_write=0.00000375 cache_write_1h=0.000006 cached=5E-7 input=0.000003 output=0.000015 ");
  EXPECT_EQ(describe(catalog.ratesFor("anthropic/b", std::nullopt)), "output=0.000015 ");
  EXPECT_EQ(describe(catalog.ratesFor("anthropic", std::nullopt)), "cache_write=2.50 cache_write_1h=4 cached=0.2 input=2 ");
  EXPECT_EQ(describe(catalog.ratesFor("anthropic/unknown", std::nullopt)), "");
}

// The last tier whose minimum the prompt reaches replaces every base price.
TEST_F(CatalogTest, PromptTiersReplaceTheWholeRateMap) {
  const Catalog catalog = load(R"({"models": {"meta/m": {
      "rates": {"input": "1", "output": "2"},
      "tiers": [{"min_prompt_tokens": 0, "rates": {"input": "3", "output": "4"}},
                {"min_prompt_tokens": 200000, "rates": {"input": "5"}},
                {"min_prompt_tokens": 100000, "rates": {"input": "6", "output": "7"}},
                {"rates": {"input": "8"}, "min_prompt_tokens": "9"}]},
      "meta/empty": {"rates": {"input": "1"}, "tiers": []}}})");
  struct Case {
    std::optional<std::int64_t> prompt;
    std::string rates;
  };
  const Case cases[] = {
      {std::nullopt, "input=1 output=2 "},
      {0, "input=1 output=2 "},
      {1, "input=8 "},
      {99999, "input=8 "},
      {150000, "input=8 "},
      {-5, "input=1 output=2 "},
  };
  for (const Case& c : cases) EXPECT_EQ(describe(catalog.ratesFor("meta/m", c.prompt)), c.rates) << c.prompt.value_or(-1);
  EXPECT_EQ(describe(catalog.ratesFor("meta/empty", 500000)), "input=1 ");
}

TEST_F(CatalogTest, PromptTiersInStoredOrder) {
  const Catalog catalog = load(R"({"models": {"meta/m": {
      "rates": {"input": "1"},
      "tiers": [{"min_prompt_tokens": 0, "rates": {"input": "3"}},
                {"min_prompt_tokens": 200000, "rates": {"input": "5"}},
                {"min_prompt_tokens": 100000, "rates": {"input": "6", "output": "7"}}]}}})");
  const std::pair<std::int64_t, std::string> cases[] = {
      {99999, "input=3 "},
      {100000, "input=6 output=7 "},
      {250000, "input=6 output=7 "},
  };
  for (const auto& [prompt, rates] : cases) EXPECT_EQ(describe(catalog.ratesFor("meta/m", prompt)), rates) << prompt;
}

// An agent entry with only what pricing reads.
struct Usage {
  std::optional<std::string> provider = {};
  std::optional<std::string> model = {};
  std::int64_t at = 1767225600000;
  std::optional<std::int64_t> input = {}, cached = {}, cacheWrite = {}, cacheWrite1h = {}, output = {},
                              promptTokens = {}, webSearches = {};
  std::optional<std::string> tier = {}, recordedUSD = {};

  Entry entry() const {
    Entry e;
    e.kind = "agent";
    e.at = at;
    e.provider = provider;
    e.model = model;
    e.input = input;
    e.cached = cached;
    e.cacheWrite = cacheWrite;
    e.cacheWrite1h = cacheWrite1h;
    e.output = output;
    e.promptTokens = promptTokens;
    e.webSearches = webSearches;
    e.tier = tier;
    e.recordedUSD = recordedUSD;
    e.reasoning = 123456;
    return e;
  }
};

struct PriceCase {
  const char* what;
  Usage usage;
  std::string price;
};

TEST_F(CatalogTest, EstimatesFromTokenCounts) {
  const Catalog catalog = load(catalogue);
  const PriceCase cases[] = {
      {"input and output", {.provider = "cursor", .model = "gpt-5.5", .input = 1000, .output = 500}, "0.010500"},
      {"priority tier", {.provider = "codex", .model = "gpt-5.5", .input = 1000, .output = 500, .tier = "priority"}, "0.0262500"},
      {"flex tier", {.provider = "codex", .model = "o3", .input = 1000, .output = 500, .tier = "flex"}, "0.0052500"},
      {"unknown tier", {.provider = "codex", .model = "gpt-5.5", .input = 1000, .output = 500, .tier = "turbo"}, "0.010500"},
      {"no counts", {.provider = "codex", .model = "gpt-5.5"}, "0"},
      {"zero counts need no price", {.model = "local-model", .input = 10, .output = 0}, "0.000010"},
      {"counted meter without a price", {.model = "local-model", .input = 10, .output = 1}, "unpriced"},
      {"listed without prices", {.model = "openai/gpt-5-listed"}, "0"},
      {"unknown model", {.provider = "codex", .model = "gpt-9", .input = 1}, "unpriced"},
      {"no model", {.provider = "codex", .input = 1}, "unpriced"},
      {"cached from the default", {.provider = "codex", .model = "gpt-5.4", .cached = 1000}, "0.00025000"},
      // 600 × 0.00000375 + 400 × 0.000006 from the anthropic defaults.
      {"one-hour writes", {.provider = "claude", .model = "claude-sonnet-4-5", .cacheWrite = 1000, .cacheWrite1h = 400}, "0.00465000"},
      {"one-hour writes beyond all writes", {.provider = "claude", .model = "claude-sonnet-4-5", .cacheWrite = 100, .cacheWrite1h = 400}, "0.000600"},
      {"one-hour writes as ordinary ones", {.model = "meta/llama-4", .cacheWrite = 1000, .cacheWrite1h = 400}, "0.00125000"},
      {"writes without a write price", {.model = "meta/llama-4-lite", .cacheWrite = 1000, .cacheWrite1h = 400}, "unpriced"},
      {"large prompt tier", {.model = "gemini-2.5-pro", .input = 1000, .promptTokens = 250000}, "0.0025000"},
      {"large prompt tier lacks output", {.model = "gemini-2.5-pro", .input = 1000, .output = 1, .promptTokens = 250000}, "unpriced"},
      {"small prompt tier", {.model = "gemini-2.5-pro", .input = 1000, .output = 1, .promptTokens = 1000}, "0.00126000"},
      {"searches are never tiered", {.provider = "codex", .model = "o3", .input = 1000, .webSearches = 3, .tier = "flex"}, "0.0315000"},
      {"searches without a price", {.provider = "codex", .model = "gpt-5.5", .input = 1000, .webSearches = 3}, "0.003000"},
      {"auto review before the switch", {.provider = "codex", .model = "codex-auto-review", .at = 1785369599999, .input = 1000}, "0.0025000"},
      {"auto review after the switch", {.provider = "codex", .model = "codex-auto-review", .at = 1785369600000, .input = 1000}, "0.001000"},
      {"auto review at no instant", {.provider = "codex", .model = "codex-auto-review", .at = 0, .input = 1000}, "unpriced"},
      {"kimi before the switch", {.provider = "kimi", .model = "kimi-for-coding", .at = 1776698890071, .output = 1000}, "0.0025000"},
      {"kimi after the switch", {.provider = "kimi", .model = "kimi-for-coding", .at = 1776698890072, .output = 1000}, "0.003000"},
  };
  for (const PriceCase& c : cases) EXPECT_EQ(text(catalog.estimate(c.usage.entry())), c.price) << c.what;
}

TEST_F(CatalogTest, RecordedCostWinsWhenItReadsAsANumber) {
  const Catalog catalog = load(catalogue);
  const PriceCase cases[] = {
      {"recorded", {.provider = "codex", .model = "gpt-5.5", .input = 1000, .recordedUSD = "0.42"}, "0.42"},
      {"recorded for an unknown model", {.provider = "codex", .model = "gpt-9", .input = 1000, .recordedUSD = " 1.5E-3 "}, "0.0015"},
      {"recorded zero", {.provider = "codex", .model = "gpt-5.5", .input = 1000, .recordedUSD = "0"}, "0"},
      {"not a number", {.provider = "codex", .model = "gpt-5.5", .input = 1000, .recordedUSD = "n/a"}, "0.003000"},
      {"empty", {.provider = "codex", .model = "gpt-5.5", .input = 1000, .recordedUSD = ""}, "0.003000"},
      {"absent", {.provider = "codex", .model = "gpt-5.5", .input = 1000}, "0.003000"},
      {"not a number, unknown model", {.provider = "codex", .model = "gpt-9", .recordedUSD = "NaN"}, "unpriced"},
  };
  for (const PriceCase& c : cases) EXPECT_EQ(text(catalog.quote(c.usage.entry())), c.price) << c.what;
}

// Prices stored as JSON doubles enter with their exact binary value.
TEST_F(CatalogTest, DoublePricesAreExact) {
  const Catalog catalog = load(R"({"models": {"meta/m": {"rates": {"input": 0.1, "output": 3e-06}}}})");
  const Usage usage{.model = "meta/m", .input = 3, .output = 1};
  EXPECT_EQ(text(catalog.estimate(usage.entry())), "0.3000030000000000166534213720");
}

// The catalogue is a snapshot: a later change of the setting is seen only by a new catalogue.
TEST_F(CatalogTest, SnapshotOfTheSetting) {
  const Catalog before = load(catalogue);
  Store::setSetting(db, "openrouter_catalog", R"({"models": {}})");
  EXPECT_EQ(before.model("codex", "gpt-5.4"), "openai/gpt-5.4");
  EXPECT_EQ(Catalog(db).model("codex", "gpt-5.4"), std::nullopt);
}

}  // namespace
}  // namespace pendrel
