// URLComponents: a strict RFC 3986 reader for URI references, and the composer.
#include "core/platform/url_components.h"

#include <arpa/inet.h>

#include <cstring>

namespace pendrel {
namespace {

bool isAlpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isHex(char c) { return isDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }
bool isUnreserved(char c) { return isAlpha(c) || isDigit(c) || std::strchr("-._~", c) != nullptr; }
bool isSubDelim(char c) { return c != '\0' && std::strchr("!$&'()*+,;=", c) != nullptr; }

// True when every character is allowed by `extra` or is unreserved, a
// sub-delimiter or part of a well-formed percent-escape.
bool allowed(std::string_view text, std::string_view extra) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '%') {
      if (i + 2 >= text.size() || !isHex(text[i + 1]) || !isHex(text[i + 2])) return false;
      i += 2;
    } else if (!isUnreserved(c) && !isSubDelim(c) && extra.find(c) == std::string_view::npos) {
      return false;
    }
  }
  return true;
}

bool isScheme(std::string_view text) {
  if (text.empty() || !isAlpha(text[0])) return false;
  for (char c : text) {
    if (!isAlpha(c) && !isDigit(c) && c != '+' && c != '-' && c != '.') return false;
  }
  return true;
}

// "v" 1*HEXDIG "." 1*( unreserved / sub-delims / ":" )
bool isFutureAddress(std::string_view text) {
  if (text.size() < 4 || (text[0] != 'v' && text[0] != 'V')) return false;
  std::size_t dot = text.find('.', 1);
  if (dot == std::string_view::npos || dot == 1 || dot + 1 == text.size()) return false;
  for (std::size_t i = 1; i < dot; ++i) {
    if (!isHex(text[i])) return false;
  }
  for (char c : text.substr(dot + 1)) {
    if (!isUnreserved(c) && !isSubDelim(c) && c != ':') return false;
  }
  return true;
}

bool isIPLiteral(std::string_view text) {
  if (text.size() < 2 || text.front() != '[' || text.back() != ']') return false;
  std::string inner(text.substr(1, text.size() - 2));
  in6_addr address;
  return ::inet_pton(AF_INET6, inner.c_str(), &address) == 1 || isFutureAddress(inner);
}

// Reads "[ userinfo "@" ] host [ ":" port ]" into the components.
bool readAuthority(std::string_view authority, URLComponents& out) {
  std::size_t at = authority.find('@');
  if (at != std::string_view::npos) {
    std::string_view userinfo = authority.substr(0, at);
    if (!allowed(userinfo, ":")) return false;
    std::size_t colon = userinfo.find(':');
    out.user = std::string(userinfo.substr(0, colon));
    if (colon != std::string_view::npos) out.password = std::string(userinfo.substr(colon + 1));
    authority.remove_prefix(at + 1);
  }
  std::size_t hostEnd = 0;
  if (!authority.empty() && authority[0] == '[') {
    hostEnd = authority.find(']');
    if (hostEnd == std::string_view::npos) return false;
    ++hostEnd;
    if (!isIPLiteral(authority.substr(0, hostEnd))) return false;
  } else {
    hostEnd = std::min(authority.find(':'), authority.size());
    if (!allowed(authority.substr(0, hostEnd), "")) return false;
  }
  out.host = std::string(authority.substr(0, hostEnd));
  std::string_view rest = authority.substr(hostEnd);
  if (rest.empty()) return true;
  if (rest[0] != ':') return false;
  std::string_view digits = rest.substr(1);
  if (digits.size() > 5) return false;
  int port = 0;
  for (char c : digits) {
    if (!isDigit(c)) return false;
    port = port * 10 + (c - '0');
  }
  if (port > 65535) return false;
  if (!digits.empty()) out.port = port;
  return true;
}

// Moves what follows the first `marker` from the end of `rest` into `tail`
// (a fragment or a query); false when it holds a character they may not.
bool takeTail(std::string_view& rest, char marker, std::optional<std::string>& tail) {
  std::size_t at = rest.find(marker);
  if (at == std::string_view::npos) return true;
  std::string_view text = rest.substr(at + 1);
  if (!allowed(text, ":@/?")) return false;
  tail = std::string(text);
  rest = rest.substr(0, at);
  return true;
}

}  // namespace

std::optional<URLComponents> URLComponents::parse(std::string_view text) {
  URLComponents out;
  std::string_view rest = text;

  if (!takeTail(rest, '#', out.fragment) || !takeTail(rest, '?', out.query)) return std::nullopt;

  std::size_t colon = rest.find(':');
  if (colon != std::string_view::npos && colon < rest.find('/') && isScheme(rest.substr(0, colon))) {
    out.scheme = std::string(rest.substr(0, colon));
    rest.remove_prefix(colon + 1);
  }

  if (rest.substr(0, 2) == "//") {
    rest.remove_prefix(2);
    std::size_t pathStart = std::min(rest.find('/'), rest.size());
    if (!readAuthority(rest.substr(0, pathStart), out)) return std::nullopt;
    rest.remove_prefix(pathStart);
  } else if (!out.scheme) {
    // A relative path may not look like a scheme: no ":" in its first segment.
    std::size_t firstColon = rest.find(':');
    if (firstColon != std::string_view::npos && firstColon < rest.find('/')) return std::nullopt;
  }
  if (!allowed(rest, ":@/")) return std::nullopt;
  out.path = std::string(rest);
  return out;
}

std::string URLComponents::composed() const {
  // Appending piece by piece: GCC 12 misreports "x" + std::string as overlapping copies.
  std::string out;
  auto add = [&](char mark, const std::string& piece) {
    out += mark;
    out += piece;
  };
  if (scheme) {
    out += *scheme;
    out += ':';
  }
  if (host) {
    out += "//";
    if (user) {
      out += *user;
      if (password) add(':', *password);
      out += '@';
    }
    out += *host;
    if (port) add(':', std::to_string(*port));
  }
  out += path;
  if (query) add('?', *query);
  if (fragment) add('#', *fragment);
  return out;
}

}  // namespace pendrel
