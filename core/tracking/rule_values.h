// Focus rule values: the normal form of a rule condition, canonical UUID texts, and name order.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/engine/base/json.h"

namespace pendrel::Focus {

// A rule condition in its one normal form, shared by stored rules and recorded
// matches: field "app", "window", "domain" or "url"; a non-empty keyword
// (canonical for website fields); an app scope (never for "app" rules) and a
// tag, each absent rather than empty.
struct Rule {
  std::string field;
  std::string keyword;
  std::optional<std::string> appScope;
  std::optional<std::string> tag;

  friend bool operator==(const Rule&, const Rule&) = default;
};

// Validates and normalises a condition from JSON values as a caller received
// them (a missing value passed as null). Throws EngineError::invalid.
Rule ruleValues(const JSON& field, const JSON& keyword, const JSON& appScope, const JSON& tag);

// The lower-case 8-4-4-4-12 text of a UUID written with or without "urn:" and
// "uuid:" prefixes, braces and hyphens, in either case. Throws
// EngineError::invalid "badly formed hexadecimal UUID string".
std::string canonicalUUID(std::string_view text);

// The texts in ascending Unicode scalar order (stable), the order of every
// list of names the tracking core emits.
std::vector<std::string> pythonSorted(std::vector<std::string> texts);

}  // namespace pendrel::Focus
