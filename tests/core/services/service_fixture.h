// ServiceTest: a fresh ledger and a local HTTP server that stands in for the outside services.
#pragma once

#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "core/engine/ledger/settings.h"
#include "tests/core/engine/ledger_fixture.h"
#include "tests/support/http_server.h"
#include "tests/support/scoped_variable.h"

namespace pendrel::test {

class ServiceTest : public LedgerTest {
 private:
  // Before the server, so that they outlive its connection threads.
  std::mutex mutex_;
  HttpTestServer::Handler handler_;

 protected:
  using Headers = std::vector<std::pair<std::string, std::string>>;

  // Every following request gets this answer.
  void answer(int status, std::string body, Headers headers = {}) {
    serve([=](const HttpRequest&, HttpExchange& exchange) { exchange.reply(status, body, headers); });
  }
  struct Answer {
    int status = 200;
    std::string body;
    Headers headers = {};
  };
  // Answers by request path (the target without its query); other paths get 404.
  void route(std::map<std::string, Answer> answers) {
    serve([answers = std::move(answers)](const HttpRequest& request, HttpExchange& exchange) {
      const auto found = answers.find(request.target.substr(0, request.target.find('?')));
      if (found == answers.end()) return exchange.reply(404, "{}");
      exchange.reply(found->second.status, found->second.body, found->second.headers);
    });
  }
  void serve(HttpTestServer::Handler handler) {
    std::lock_guard lock(mutex_);
    handler_ = std::move(handler);
  }
  // The setting's text, or "absent".
  std::string stored(std::string_view key) { return Store::setting(db, key).value_or("absent"); }

  HttpTestServer server{[this](const HttpRequest& request, HttpExchange& exchange) {
    HttpTestServer::Handler handler;
    {
      std::lock_guard lock(mutex_);
      handler = handler_;
    }
    if (handler) handler(request, exchange);
  }};
  ScopedVariable root{"PENDREL_HTTP_ROOT", server.root()};
};

}  // namespace pendrel::test
