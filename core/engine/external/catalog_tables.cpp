// The price catalogue's fixed tables: model-name namespaces, Anthropic id shapes, cache defaults and tier multipliers.
#include <stdexcept>

#include "core/engine/external/catalog.h"

namespace pendrel {
namespace {

using unicode::Regex;

// The tables' multipliers are written as decimal texts; one that does not
// read is a fault of this file, not of any input.
PyDecimal factor(std::string_view text) {
  std::optional<PyDecimal> value = PyDecimal::fromText(text);
  if (!value) throw std::logic_error("invalid multiplier: " + std::string(text));
  return *std::move(value);
}

}  // namespace

const std::map<std::string, Catalog::CacheDefaults, std::less<>>& Catalog::cacheDefaults() {
  static const auto table = [] {
    std::map<std::string, CacheDefaults, std::less<>> rows;
    const auto row = [&](std::string name, std::string_view write, std::string_view write1h,
                         std::string_view cached) {
      rows.emplace(std::move(name), CacheDefaults{{{"cache_write", factor(write)},
                                                   {"cache_write_1h", factor(write1h)},
                                                   {"cached", factor(cached)}}});
    };
    row("anthropic", "1.25", "2", "0.1");
    row("openai", "1", "1", "0.1");
    row("google", "1", "1", "0.1");
    row("deepseek", "1", "1", "0.02");
    row("x-ai", "1", "1", "0.25");
    row("moonshotai", "1", "2", "0.1");
    row("z-ai", "1", "1", "0.2");
    row("qwen", "1", "1", "0.2");
    row("minimax", "1", "1", "0.2");
    row("mistralai", "1", "1", "0.1");
    return rows;
  }();
  return table;
}

const std::vector<std::pair<Regex, std::string>>& Catalog::modelNamespaces() {
  static const std::vector<std::pair<Regex, std::string>> table = {
      {Regex::fixed(R"(^(claude|opus|sonnet|haiku|fable))"), "anthropic"},
      {Regex::fixed(R"(^(gpt-|o\d(-|$)|codex|chatgpt))"), "openai"},
      {Regex::fixed(R"(^(gemini|gemma))"), "google"},
      {Regex::fixed(R"(^grok)"), "x-ai"},
      {Regex::fixed(R"(^deepseek)"), "deepseek"},
      {Regex::fixed(R"(^kimi)"), "moonshotai"},
      {Regex::fixed(R"(^glm)"), "z-ai"},
      {Regex::fixed(R"(^(qwen|qwq))"), "qwen"},
      {Regex::fixed(R"(^minimax)"), "minimax"},
      {Regex::fixed(R"(^(mistral|devstral|codestral))"), "mistralai"},
  };
  return table;
}

const std::map<std::string, std::string, std::less<>>& Catalog::namespaces() {
  static const std::map<std::string, std::string, std::less<>> table = {
      {"codex", "openai"},
      {"claude", "anthropic"},
  };
  return table;
}

const std::map<std::string, std::string, std::less<>>& Catalog::providerNamespaces() {
  static const std::map<std::string, std::string, std::less<>> table = {
      {"xai", "x-ai"},           {"grok", "x-ai"},   {"gemini", "google"},
      {"vertex_ai", "google"},   {"moonshot", "moonshotai"}, {"zai", "z-ai"},
      {"alibaba", "qwen"},       {"claude", "anthropic"},    {"mistral", "mistralai"},
  };
  return table;
}

const Regex& Catalog::modelID() {
  static const Regex pattern = Regex::fixed(R"(^[a-z0-9][a-z0-9._-]*/[a-z0-9][a-z0-9._:-]*$)");
  return pattern;
}

// The first names the family before the version, the second after it.
const std::array<Regex, 2>& Catalog::anthropicPatterns() {
  static const std::array<Regex, 2> patterns = {
      Regex::fixed(R"(^anthropic/claude-(haiku|sonnet|opus|fable)-(\d+(?:[.-]\d{1,2})?)(-\d{8})?$)"),
      Regex::fixed(R"(^anthropic/claude-(\d+(?:[.-]\d{1,2})?)-(haiku|sonnet|opus|fable)(-\d{8})?$)"),
  };
  return patterns;
}

const Regex& Catalog::dateSuffix() {
  static const Regex pattern = Regex::fixed(R"(-\d{8}$)");
  return pattern;
}

const std::map<std::string, Catalog::TierMultipliers, std::less<>>& Catalog::tierMultipliers() {
  static const auto table = [] {
    const auto exact = [](std::initializer_list<std::pair<std::initializer_list<std::string>, std::string_view>> groups) {
      std::map<std::string, PyDecimal, std::less<>> names;
      for (const auto& [group, multiplier] : groups) {
        for (const std::string& name : group) names.emplace(name, factor(multiplier));
      }
      return names;
    };
    std::map<std::string, TierMultipliers, std::less<>> tiers;
    tiers["fast"] = {exact({{{"gpt-5.6-sol", "gpt-5.6-terra", "gpt-5.6-luna"}, "2"},
                            {{"gpt-5.5"}, "2.5"},
                            {{"gpt-5.4", "gpt-5.3-codex"}, "2"},
                            {{"gpt-6-astra", "gpt-6-sol", "gpt-6.1-sol", "gpt-6.1-terra", "gpt-6-luna"}, "2"}}),
                     {{"claude-opus-4-6", factor("6")},
                      {"claude-opus-4-7", factor("6")},
                      {"claude-opus-4-8", factor("2")}}};
    tiers["ultrafast"] = {exact({{{"gpt-6-astra", "gpt-6.1-sol"}, "6"}}), {}};
    tiers["flex"] = {exact({{{"gpt-6-astra", "gpt-6.1-sol", "gpt-6.1-terra", "gpt-6-luna", "gpt-6-sol",
                              "gpt-5.6-sol", "gpt-5.6-terra", "gpt-5.6-luna", "gpt-5.5", "gpt-5.5-pro",
                              "gpt-5.4", "gpt-5.4-mini", "gpt-5.4-nano", "gpt-5.4-pro", "gpt-5.2",
                              "gpt-5.1", "gpt-5", "gpt-5-mini", "gpt-5-nano", "o3", "o4-mini"},
                             "0.5"}}),
                     {}};
    return tiers;
  }();
  return table;
}

}  // namespace pendrel
