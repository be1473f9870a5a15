// URL splitting and the derived host name and port of a network location.
#include "core/tracking/url_parts.h"

#include <algorithm>

#include "core/platform/unicode.h"

namespace pendrel {
namespace {

constexpr std::string_view schemeCharacters =
    "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789+-.";

std::string asciiLowercased(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

// User information, host and port after the last "@".
std::string_view hostInfo(std::string_view netloc) {
  const std::size_t at = netloc.rfind('@');
  return at == std::string_view::npos ? netloc : netloc.substr(at + 1);
}

}  // namespace

URLParts::URLParts(std::string_view text) {
  std::string_view rest = text;
  const std::size_t colon = text.find(':');
  if (colon != std::string_view::npos && colon > 0 &&
      text.substr(0, colon).find_first_not_of(schemeCharacters) == std::string_view::npos) {
    scheme = asciiLowercased(text.substr(0, colon));
    rest = text.substr(colon + 1);
  }
  if (rest.starts_with("//")) {
    hasNetloc = true;
    rest.remove_prefix(2);
    const std::size_t end = rest.find_first_of("/?#");
    netloc = std::string(rest.substr(0, end));
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end);
  }
  path = std::string(rest.substr(0, rest.find_first_of("?#")));
}

bool URLParts::validBrackets() const {
  return (netloc.find('[') != std::string::npos) == (netloc.find(']') != std::string::npos);
}

std::optional<std::string> URLParts::hostname() const {
  const std::string_view info = hostInfo(netloc);
  const std::size_t open = info.find('[');
  const std::size_t close = info.find(']');
  std::string_view host;
  if (open != std::string_view::npos && close != std::string_view::npos && open < close) {
    host = info.substr(open + 1, close - open - 1);
  } else {
    host = info.substr(0, info.find(':'));
  }
  if (host.empty()) return std::nullopt;
  return unicode::lowercased(host);
}

std::optional<std::string> URLParts::port() const {
  const std::string_view info = hostInfo(netloc);
  const std::size_t close = info.find(']');
  if (!info.empty() && info.find('[') != std::string_view::npos && close != std::string_view::npos) {
    const std::string_view after = info.substr(close + 1);
    if (!after.starts_with(':')) return std::nullopt;
    return std::string(after.substr(1));
  }
  const std::size_t colon = info.find(':');
  if (colon == std::string_view::npos) return std::nullopt;
  return std::string(info.substr(colon + 1));
}

bool URLParts::hasUser() const { return netloc.find('@') != std::string::npos; }

std::optional<int> URLParts::portNumber(std::string_view text, bool allowSign) {
  bool negative = false;
  if (allowSign && !text.empty() && (text.front() == '+' || text.front() == '-')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  if (text.empty()) return std::nullopt;
  int value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = std::min(value * 10 + (c - '0'), 65536);
  }
  if (value > 65535 || (negative && value != 0)) return std::nullopt;
  return value;
}

}  // namespace pendrel
