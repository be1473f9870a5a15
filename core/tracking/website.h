// Website rule conditions: typed text to a condition, and the canonical domain or URL keyword.
#pragma once

#include <string>
#include <string_view>

namespace pendrel::Focus {

// A website condition: field "domain" or "url" and its keyword.
struct WebsiteCondition {
  std::string field;
  std::string keyword;

  friend bool operator==(const WebsiteCondition&, const WebsiteCondition&) = default;
};

// Reads text typed in a website field (already trimmed by the caller): query
// and fragment are cut; a text with "://" is a URL as typed, one with neither
// "/" nor ":" a domain, anything else an https URL. Never fails.
WebsiteCondition websiteCondition(std::string_view typed);

// The canonical keyword of a "domain" or "url" rule: an ASCII lower-case host
// without trailing dot, and for URLs the http(s) scheme, a port only when it is
// not the scheme's default, and a path without trailing "/" ("/" for the root).
// Throws EngineError::invalid with the message for the first check that fails.
std::string browserRule(std::string_view field, std::string_view keyword);

}  // namespace pendrel::Focus
