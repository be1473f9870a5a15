// URLComponents: a URI reference split into its RFC 3986 components and composed again.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace pendrel {

// Components keep their text exactly as written (percent-escapes included),
// except the port, which is a number; so composing gives back the parsed text
// unless the port was written in a non-canonical way (empty, leading zeros).
struct URLComponents {
  std::optional<std::string> scheme;
  std::optional<std::string> user;
  std::optional<std::string> password;
  // Present exactly when the reference has an authority ("//"); may be empty.
  // An IP literal keeps its brackets.
  std::optional<std::string> host;
  std::optional<int> port;
  std::string path;
  std::optional<std::string> query;
  std::optional<std::string> fragment;

  // Nothing when the text is not a URI reference by RFC 3986's grammar, or
  // its port exceeds 65535.
  static std::optional<URLComponents> parse(std::string_view text);
  std::string composed() const;
};

}  // namespace pendrel
