// HTTP's texts: failures and their wording, reason phrases, query strings and the test root.
#include <cstdlib>
#include <string_view>

#include "core/engine/external/http.h"

namespace pendrel::HTTP {
namespace {

struct Phrase {
  int code;
  const char* text;
};

constexpr Phrase kReasons[] = {
    {300, "Multiple Choices"},
    {301, "Moved Permanently"},
    {302, "Found"},
    {303, "See Other"},
    {304, "Not Modified"},
    {307, "Temporary Redirect"},
    {308, "Permanent Redirect"},
    {400, "Bad Request"},
    {401, "Unauthorized"},
    {402, "Payment Required"},
    {403, "Forbidden"},
    {404, "Not Found"},
    {405, "Method Not Allowed"},
    {408, "Request Timeout"},
    {409, "Conflict"},
    {410, "Gone"},
    {413, "Request Entity Too Large"},
    {422, "Unprocessable Entity"},
    {429, "Too Many Requests"},
    {500, "Internal Server Error"},
    {501, "Not Implemented"},
    {502, "Bad Gateway"},
    {503, "Service Unavailable"},
    {504, "Gateway Timeout"},
};

// The generic phrase of a status class, for codes the table above does not name.
std::string_view genericPhrase(int code) {
  if (code < 200) return "informational";
  if (code < 300) return "success";
  if (code < 400) return "redirected";
  if (code < 500) return "client error";
  return "server error";
}

// Upper-cases the first letter of every word and lower-cases the rest.
std::string capitalizedWords(std::string_view text) {
  std::string result;
  bool wordStart = true;
  for (const char c : text) {
    const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    if (letter) {
      const char lower = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
      result += wordStart ? static_cast<char>(lower - 'a' + 'A') : lower;
    } else {
      result += c;
    }
    wordStart = c == ' ';
  }
  return result;
}

std::string formEncoded(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string result;
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if ((byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') || (byte >= '0' && byte <= '9') ||
        byte == '-' || byte == '.' || byte == '_' || byte == '~') {
      result += c;
    } else if (byte == ' ') {
      result += '+';
    } else {
      result += '%';
      result += kHex[byte >> 4];
      result += kHex[byte & 0xF];
    }
  }
  return result;
}

std::string failureText(Failure::Kind kind, int code, const std::string& message, bool timedOut) {
  switch (kind) {
    case Failure::Kind::status: return "HTTP Error " + std::to_string(code) + ": " + reason(code);
    case Failure::Kind::transport: return timedOut ? "timed out" : "<urlopen error " + message + ">";
    case Failure::Kind::tooLarge: break;
  }
  return "Response exceeds the size limit";
}

}  // namespace

Failure::Failure(Kind kind, int code, std::string body, std::string message, bool timedOut)
    : kind_(kind),
      code_(code),
      body_(std::move(body)),
      message_(std::move(message)),
      timedOut_(timedOut),
      text_(failureText(kind, code, message_, timedOut)) {}

Failure Failure::status(int code, std::string body) { return {Kind::status, code, std::move(body), "", false}; }

Failure Failure::transport(std::string message, bool timedOut) {
  return {Kind::transport, 0, "", std::move(message), timedOut};
}

Failure Failure::tooLarge() { return {Kind::tooLarge, 0, "", "", false}; }

std::string reason(int code) {
  for (const Phrase& phrase : kReasons) {
    if (phrase.code == code) return phrase.text;
  }
  return capitalizedWords(genericPhrase(code));
}

std::string query(const std::vector<std::pair<std::string, std::string>>& pairs) {
  std::string result;
  for (std::size_t i = 0; i < pairs.size(); ++i) {
    if (i > 0) result += '&';
    result += formEncoded(pairs[i].first) + "=" + formEncoded(pairs[i].second);
  }
  return result;
}

std::string endpoint(const std::string& url) {
  const char* variable = std::getenv("PENDREL_HTTP_ROOT");
  if (!variable || !*variable) return url;
  std::string root = variable;
  while (!root.empty() && root.back() == '/') root.pop_back();
  std::string_view rest = url;
  if (const auto scheme = rest.find("://"); scheme != std::string_view::npos) rest.remove_prefix(scheme + 3);
  const auto slash = rest.find('/');
  if (slash == std::string_view::npos) return root;
  return root + std::string(rest.substr(slash));
}

}  // namespace pendrel::HTTP
