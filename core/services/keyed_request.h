// KeyedRequest: HTTP requests that carry an account's key or token.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "core/engine/external/http.h"

namespace pendrel::KeyedRequest {

// HTTP::send with the test root applied, except that a key never leaves for
// a test root other than this machine's loopback host: such a request fails
// as a transport failure before anything is sent.
HTTP::Response send(const std::string& url, const std::string& method, const HTTP::Headers& headers,
                    const std::optional<std::string>& body, double timeout, std::size_t limit, bool redirects);

}  // namespace pendrel::KeyedRequest
