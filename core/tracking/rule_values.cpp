// Rule condition normalisation, UUID canonicalisation and the order of name lists.
#include "core/tracking/rule_values.h"

#include <algorithm>

#include "core/engine/error.h"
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

bool isHexDigit(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

}  // namespace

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

}  // namespace pendrel::Focus
