// KeyedRequest: the test root checked for loopback before a key is sent.
#include "core/services/keyed_request.h"

namespace pendrel::KeyedRequest {
namespace {

// PENDREL_HTTP_ROOT is a test hook; whoever can set it must not be able to
// collect keys from a host of their own.
bool isLoopback(const std::string& url) {
  const std::optional<std::string> host = HTTP::host(url);
  if (!host) return false;
  const bool dottedNumbers = host->find_first_not_of("0123456789.") == std::string::npos;
  return host == "localhost" || host == "[::1]" || (dottedNumbers && host->starts_with("127."));
}

}  // namespace

HTTP::Response send(const std::string& url, const std::string& method, const HTTP::Headers& headers,
                    const std::optional<std::string>& body, double timeout, std::size_t limit, bool redirects) {
  const std::string target = HTTP::endpoint(url);
  if (target != url && !isLoopback(target)) {
    throw HTTP::Failure::transport("PENDREL_HTTP_ROOT must name the loopback host for a request with a key", false);
  }
  return HTTP::send(target, method, headers, body, timeout, limit, redirects, false);
}

}  // namespace pendrel::KeyedRequest
