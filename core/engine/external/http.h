// HTTP: the blocking one-request client through which the core reaches outside services.
#pragma once

#include <cstddef>
#include <exception>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace pendrel::HTTP {

using Headers = std::map<std::string, std::string>;

// A successful answer: the status is always 200 to 299.
struct Response {
  int status = 0;
  // The whole body as received, never more than the caller's limit.
  std::string body;
  // Header names lower-cased; of names that differ only in case, the last one received wins.
  Headers headers;
};

// The one error that send() throws.
class Failure : public std::exception {
 public:
  enum class Kind { status, transport, tooLarge };

  // The server answered outside 200 to 299; `body` is the first 1024 bytes received.
  static Failure status(int code, std::string body);
  // The request could not be made or did not complete.
  static Failure transport(std::string message, bool timedOut);
  // The body grew past the caller's limit.
  static Failure tooLarge();

  Kind kind() const { return kind_; }
  int code() const { return code_; }
  const std::string& body() const { return body_; }
  const std::string& message() const { return message_; }
  bool timedOut() const { return timedOut_; }

  // "HTTP Error 404: Not Found", "timed out", "<urlopen error ...>" or
  // "Response exceeds the size limit": the text callers put into their messages.
  const std::string& pythonText() const { return text_; }
  const char* what() const noexcept override { return text_.c_str(); }

 private:
  Failure(Kind kind, int code, std::string body, std::string message, bool timedOut);

  Kind kind_;
  int code_;
  std::string body_;
  std::string message_;
  bool timedOut_;
  std::string text_;
};

// How long a request may take in all, in seconds, however steadily its answer arrives.
inline constexpr double defaultDeadline = 300;

// Makes one request and blocks until its answer. Nothing is kept between calls:
// no cookies, no cache, no connection. `timeout` (seconds) ends a request that
// makes no progress for that long, and `deadline` (seconds) one that has not
// completed that long after the call began, redirects included, so that a
// server sending a byte now and then cannot hold the caller; both fail as
// timed out. A body past `limit` bytes is cancelled at once; redirects are
// followed only when `redirects` is true, and the caller's headers are not
// sent on past a redirect to another scheme, host or port. With
// `useTestEndpoint`, PENDREL_HTTP_ROOT re-targets the request (endpoint()).
// TLS certificates are always verified. Throws Failure.
Response send(const std::string& url, const std::string& method, const Headers& headers,
              const std::optional<std::string>& body, double timeout, std::size_t limit, bool redirects,
              bool useTestEndpoint = true, double deadline = defaultDeadline);

// The host of a URL as requests read it; nothing when the URL does not parse.
// Throws Failure when requests cannot be made at all.
std::optional<std::string> host(const std::string& url);

// The URL with its scheme, host and port replaced by PENDREL_HTTP_ROOT when
// that is set and not empty.
std::string endpoint(const std::string& url);

// "name=value&..." with the names and values form-encoded, in the given order.
std::string query(const std::vector<std::pair<std::string, std::string>>& pairs);

// The reason phrase of a status code.
std::string reason(int code);

}  // namespace pendrel::HTTP
