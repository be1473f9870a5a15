// URLParts: a small splitter of URL texts into scheme, network location and path.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace pendrel {

// A URL text split the lenient way (no validation): the scheme in lower case,
// the network location without its leading "//", and the path up to the
// first "?" or "#". Query and fragment are dropped.
struct URLParts {
  std::string scheme;
  std::string netloc;
  std::string path;
  bool hasNetloc = false;

  URLParts() = default;
  // Never fails: a text without a scheme or "//" gives empty fields.
  explicit URLParts(std::string_view text);

  // True when netloc contains "[" exactly when it contains "]".
  bool validBrackets() const;
  // The host (between brackets for an IPv6 literal), lower-cased; nothing when empty.
  std::optional<std::string> hostname() const;
  // The port text as written, possibly empty; nothing when there is no port.
  std::optional<std::string> port() const;
  // True when netloc carries user information ("@").
  bool hasUser() const;

  // A port text as a number from 0 to 65535: ASCII digits, leading zeros
  // allowed, after an optional "+" or "-" when `allowSign` (so "-0" is 0).
  // Nothing for the empty text, any other character or a larger value.
  static std::optional<int> portNumber(std::string_view text, bool allowSign);

  friend bool operator==(const URLParts&, const URLParts&) = default;
};

}  // namespace pendrel
