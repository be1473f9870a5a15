// TabAddress: parsing on the strict URI grammar, the text form and the rule tests.
#include "app/recorder/core/tab_address.h"

#include "core/platform/unicode.h"
#include "core/platform/url_components.h"

namespace pendrel {
namespace {

int defaultPort(std::string_view scheme) { return scheme == "https" ? 443 : 80; }

}  // namespace

std::optional<TabAddress> TabAddress::parse(std::string_view text) {
  const auto components = URLComponents::parse(text);
  if (!components || !components->scheme) return std::nullopt;
  TabAddress address;
  address.scheme = unicode::lowercased(*components->scheme);
  if (address.scheme != "http" && address.scheme != "https") return std::nullopt;
  if (components->user || components->password) return std::nullopt;
  if (!components->host) return std::nullopt;
  std::string_view host = *components->host;
  while (!host.empty() && host.back() == '.') host.remove_suffix(1);
  if (host.empty()) return std::nullopt;
  address.host = unicode::lowercased(host);
  address.port = components->port.value_or(defaultPort(address.scheme));
  address.path = components->path.empty() ? "/" : components->path;
  return address;
}

std::string TabAddress::originAndPath() const {
  std::string text = scheme + "://" + host;
  if (port != defaultPort(scheme)) text.append(":").append(std::to_string(port));
  return text + path;
}

bool TabAddress::matchesDomain(std::string_view domain) const {
  if (host == domain) return true;
  return host.size() > domain.size() && host.ends_with(domain) && host[host.size() - domain.size() - 1] == '.';
}

bool TabAddress::matchesPrefix(std::string_view prefix) const {
  const auto parsed = parse(prefix);
  return parsed && matchesPrefix(*parsed);
}

bool TabAddress::matchesPrefix(const TabAddress& prefix) const {
  if (scheme != prefix.scheme || host != prefix.host || port != prefix.port) return false;
  if (prefix.path == "/" || path == prefix.path) return true;
  return path.size() > prefix.path.size() && path.starts_with(prefix.path) && path[prefix.path.size()] == '/';
}

}  // namespace pendrel
