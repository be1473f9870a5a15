// Rule condition normalisation, UUID canonicalisation and the order of name lists.
#include "core/tracking/rule_values.h"

#include <algorithm>

#include "core/engine/base/error.h"
#include "core/engine/base/ordered.h"
#include "core/engine/base/text.h"
#include "core/engine/base/values.h"
#include "core/platform/unicode.h"
#include "core/tracking/website.h"

namespace pendrel::Focus {
namespace {

// Every non-overlapping occurrence of `what` removed in one left-to-right pass.
std::string removingAll(std::string_view text, std::string_view what) {
  std::string out;
  std::size_t at = 0;
  for (std::size_t found; (found = text.find(what, at)) != std::string_view::npos; at = found + what.size()) {
    out.append(text.substr(at, found - at));
  }
  out.append(text.substr(at));
  return out;
}

constexpr std::size_t maxURLCharacters = 512;
constexpr std::size_t maxFieldCharacters = 150;

bool isRuleField(const JSON& field) {
  const std::string* text = field.string();
  return text && (*text == "app" || *text == "window" || *text == "domain" || *text == "url");
}

// A stripped app scope or tag; null gives the empty text.
std::string strippedOptional(const JSON& value) {
  const std::string* text = value.string();
  if (!text && !value.isNull()) throw EngineError::invalid("App scope and tag must be strings");
  return text ? pythonStripped(*text) : std::string();
}

std::optional<std::string> nonEmpty(std::string text) {
  if (text.empty()) return std::nullopt;
  return text;
}

bool isHexDigit(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

}  // namespace

Rule ruleValues(const JSON& field, const JSON& keyword, const JSON& appScope, const JSON& tag) {
  if (!isRuleField(field)) throw EngineError::invalid("Choose an app, window, domain, or URL rule");
  Rule rule{*field.string(), Values::required(keyword.stringValue(), "Keyword"), std::nullopt, std::nullopt};
  std::string scope = strippedOptional(appScope);
  std::string label = strippedOptional(tag);

  const std::size_t keywordLimit = rule.field == "url" ? maxURLCharacters : maxFieldCharacters;
  if (unicode::graphemeCount(rule.keyword) > keywordLimit || unicode::graphemeCount(scope) > maxFieldCharacters ||
      unicode::graphemeCount(label) > maxFieldCharacters) {
    throw EngineError::invalid("Use up to 512 characters for a URL and 150 for other rule fields");
  }
  if (rule.field == "domain" || rule.field == "url") rule.keyword = browserRule(rule.field, rule.keyword);
  if (rule.field != "app") rule.appScope = nonEmpty(std::move(scope));
  rule.tag = nonEmpty(std::move(label));
  return rule;
}

std::string canonicalUUID(std::string_view text) {
  std::string rest = removingAll(removingAll(text, "urn:"), "uuid:");
  const std::size_t first = rest.find_first_not_of("{}");
  rest = first == std::string::npos ? std::string() : rest.substr(first, rest.find_last_not_of("{}") - first + 1);
  std::erase(rest, '-');
  if (rest.size() != 32 || !std::all_of(rest.begin(), rest.end(), isHexDigit)) {
    throw EngineError::invalid("badly formed hexadecimal UUID string");
  }
  for (char& c : rest) {
    if (c >= 'A' && c <= 'F') c = static_cast<char>(c - 'A' + 'a');
  }
  return rest.substr(0, 8) + "-" + rest.substr(8, 4) + "-" + rest.substr(12, 4) + "-" + rest.substr(16, 4) + "-" +
         rest.substr(20);
}

std::vector<std::string> pythonSorted(std::vector<std::string> texts) {
  return stableSorted(texts, pyLess);
}

}  // namespace pendrel::Focus
