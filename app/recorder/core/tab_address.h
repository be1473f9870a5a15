// TabAddress: a browser tab's web address in the one normal form that rules compare.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace pendrel {

// An http or https address without credentials, query or fragment: scheme
// and host lower case, the host without trailing dots (an IP literal keeps
// its brackets), the port always known, the path percent-encoded as written.
struct TabAddress {
  std::string scheme;
  std::string host;
  int port = 0;
  std::string path;

  friend bool operator==(const TabAddress&, const TabAddress&) = default;

  // Nothing when the text is not an RFC 3986 URI with an http or https
  // scheme and a non-empty host, or when it carries a user name or password.
  static std::optional<TabAddress> parse(std::string_view text);

  // scheme "://" host, ":" port only when it is not the scheme's default, then path.
  std::string originAndPath() const;

  // The host is the domain or lies below it: "docs.example.com" matches "example.com".
  bool matchesDomain(std::string_view domain) const;
  // Same scheme, host and port, and the path is the prefix's path or lies
  // below it by whole segments ("/" is every path). A prefix text that does
  // not parse matches nothing.
  bool matchesPrefix(std::string_view prefix) const;
  bool matchesPrefix(const TabAddress& prefix) const;
};

}  // namespace pendrel
