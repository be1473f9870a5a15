// Normalisation and validation of website rule keywords.
#include "core/tracking/website.h"

#include <optional>
#include <ranges>

#include "core/engine/base/error.h"
#include "core/platform/unicode.h"
#include "core/tracking/idna.h"
#include "core/tracking/url_parts.h"

namespace pendrel::Focus {
namespace {

constexpr std::string_view invalidWebsite = "Enter a valid domain or HTTP(S) URL";
constexpr std::string_view invalidHost = "Enter a valid hostname without credentials";
// Shown after "Use only the domain, for example ".
constexpr std::string_view exampleDomain = "github.com";

bool hasWhiteSpaceOrControl(std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    const char32_t c = unicode::nextScalar(text, i);
    if (c < 0x20 || unicode::isWhiteSpace(c)) return true;
  }
  return false;
}

// One host label: 1 to 63 of [a-z0-9-], neither first nor last a hyphen.
bool validLabel(std::string_view label) {
  if (label.empty() || label.size() > 63 || label.front() == '-' || label.back() == '-') return false;
  for (char c : label) {
    if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-')) return false;
  }
  return true;
}

bool validHost(std::string_view host) {
  if (host.empty()) return false;
  for (const auto label : std::views::split(host, '.')) {
    if (!validLabel(std::string_view(label.begin(), label.end()))) return false;
  }
  return true;
}

}  // namespace

WebsiteCondition websiteCondition(std::string_view typed) {
  const std::string_view rest = typed.substr(0, typed.find_first_of("?#"));
  if (rest.find("://") != std::string_view::npos) return {"url", std::string(rest)};
  if (rest.find_first_of("/:") == std::string_view::npos) return {"domain", std::string(rest)};
  return {"url", "https://" + std::string(rest)};
}

std::string browserRule(std::string_view field, std::string_view keyword) {
  const bool isURL = field == "url";
  std::string text(keyword);
  if (isURL && text.find("://") == std::string::npos) text = "https://" + text;
  if (hasWhiteSpaceOrControl(text)) throw EngineError::invalid("A domain or URL cannot contain whitespace");
  if (text.find_first_of("#?") != std::string::npos) {
    throw EngineError::invalid("Use a domain or URL path without query strings or fragments");
  }

  const URLParts parts(isURL ? text : "//" + text);
  if (!parts.validBrackets()) throw EngineError::invalid(std::string(invalidWebsite));

  std::string host = parts.hostname().value_or("");
  while (!host.empty() && host.back() == '.') host.pop_back();
  const std::optional<std::string> ascii = IDNA::toASCII(host);
  if (!ascii) throw EngineError::invalid(std::string(invalidWebsite));
  host = unicode::lowercased(*ascii);

  const std::optional<std::string> portText = parts.port();
  std::optional<int> port;
  if (portText) {
    port = URLParts::portNumber(*portText, true);
    if (!port) throw EngineError::invalid(std::string(invalidWebsite));
  }

  if (!validHost(host) || parts.hasUser()) throw EngineError::invalid(std::string(invalidHost));

  if (isURL) {
    if (parts.scheme != "http" && parts.scheme != "https") {
      throw EngineError::invalid("Start the URL with https:// or http://");
    }
    const int defaultPort = parts.scheme == "https" ? 443 : 80;
    std::string hostPart = host;
    if (port && *port != defaultPort) hostPart.append(":").append(std::to_string(*port));
    std::string path = parts.path;
    while (!path.empty() && path.back() == '/') path.pop_back();
    if (!path.starts_with('/')) path.insert(path.begin(), '/');
    return parts.scheme + "://" + hostPart + path;
  }

  if (portText || !parts.path.empty() || parts.netloc.find(':') != std::string::npos) {
    throw EngineError::invalid("Use only the domain, for example " + std::string(exampleDomain));
  }
  return host;
}

}  // namespace pendrel::Focus
