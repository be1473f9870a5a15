// drip: an answer that never ends and never goes quiet, as a slow or hostile server sends it.
#pragma once

#include <chrono>

#include "tests/support/http_server.h"

namespace pendrel::test {

// A 200 announcing a short body, then one byte of it every fifth of a second, for a minute at most or until the
// client hangs up.
inline void drip(HttpExchange& exchange) {
  using namespace std::chrono_literals;
  if (!exchange.send("HTTP/1.1 200 OK\r\nContent-Length: 1000\r\n\r\n")) return;
  for (int i = 0; i < 300 && exchange.send("{"); ++i) exchange.pause(200ms);
}

}  // namespace pendrel::test
