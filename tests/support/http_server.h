// HttpTestServer: a small HTTP/1.1 server on 127.0.0.1 whose answers each test writes itself.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

namespace pendrel::test {

// One request as the server read it.
struct HttpRequest {
  std::string method;
  // The request target: path and query.
  std::string target;
  // In arrival order, names lower-cased.
  std::vector<std::pair<std::string, std::string>> headers;
  std::string body;

  std::optional<std::string> header(std::string_view name) const;
};

class HttpTestServer;

// The server's end of one connection. The connection closes when the
// handler returns, so an answer cut short is simply one that stops early.
class HttpExchange {
 public:
  HttpExchange(HttpTestServer& server, int fd) : server_(server), fd_(fd) {}

  // Sends raw bytes; false once the client has gone away.
  bool send(std::string_view bytes);
  // A complete answer with Content-Length and "Connection: close".
  void reply(int status, std::string_view body,
             const std::vector<std::pair<std::string, std::string>>& headers = {});
  // Waits, or returns early when the server shuts down.
  void pause(std::chrono::milliseconds duration);

 private:
  HttpTestServer& server_;
  int fd_;
};

class HttpTestServer {
 public:
  using Handler = std::function<void(const HttpRequest&, HttpExchange&)>;

  // Listens on a free port of 127.0.0.1 and answers every request with `handler`,
  // each connection on a thread of its own.
  explicit HttpTestServer(Handler handler);
  ~HttpTestServer();
  HttpTestServer(const HttpTestServer&) = delete;
  HttpTestServer& operator=(const HttpTestServer&) = delete;

  int port() const { return port_; }
  // "http://127.0.0.1:<port>"
  std::string root() const;
  // Every request read so far, in arrival order.
  std::vector<HttpRequest> requests() const;

 private:
  friend class HttpExchange;
  void acceptLoop();
  void serve(int fd);

  Handler handler_;
  int listenFd_ = -1;
  int port_ = 0;
  std::thread acceptor_;
  mutable std::mutex mutex_;
  std::condition_variable stopped_;
  bool stopping_ = false;
  std::vector<std::thread> connections_;
  std::vector<HttpRequest> requests_;
};

}  // namespace pendrel::test
