// HTTP::send on libcurl: one easy handle per call, redirects followed here rather than by libcurl.
#include "core/engine/external/http.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <exception>
#include <memory>
#include <stdexcept>
#include <string_view>
#include <tuple>
#include <utility>

#include "core/engine/external/libcurl.h"
#include "core/platform/unicode.h"

namespace pendrel::HTTP {
namespace {

using Clock = std::chrono::steady_clock;

// A redirect chain longer than this is taken for a loop.
constexpr int kMaxRedirects = 16;
constexpr std::size_t kStatusBodyBytes = 1024;

// libcurl, or a transport failure when it cannot be loaded.
const LibCurl::Functions& curl() {
  try {
    return LibCurl::functions();
  } catch (const std::runtime_error& error) {
    throw Failure::transport(error.what(), false);
  }
}

struct EasyCleanup {
  void operator()(CURL* easy) const { curl().easyCleanup(easy); }
};
struct UrlCleanup {
  void operator()(CURLU* url) const { curl().urlCleanup(url); }
};
struct ListCleanup {
  void operator()(curl_slist* list) const { curl().slistFreeAll(list); }
};
using Easy = std::unique_ptr<CURL, EasyCleanup>;
using Url = std::unique_ptr<CURLU, UrlCleanup>;
using List = std::unique_ptr<curl_slist, ListCleanup>;

std::optional<std::string> part(CURLU* url, CURLUPart which, unsigned flags = 0) {
  char* text = nullptr;
  if (curl().urlGet(url, which, &text, flags) != CURLUE_OK) return std::nullopt;
  std::string result(text);
  curl().free(text);
  return result;
}

bool isWebScheme(CURLU* url) {
  const auto scheme = part(url, CURLUPART_SCHEME);
  return scheme == "http" || scheme == "https";
}

// Scheme, host and port: requests to another origin do not get the caller's headers.
auto origin(CURLU* url) {
  return std::make_tuple(part(url, CURLUPART_SCHEME), unicode::lowercased(part(url, CURLUPART_HOST).value_or("")),
                         part(url, CURLUPART_PORT, CURLU_DEFAULT_PORT));
}

bool isFollowed(int status) {
  return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

// What libcurl hands over during one exchange, gathered for the decision.
struct Collector {
  std::size_t limit = 0;
  bool redirects = false;
  std::chrono::duration<double> timeout{0};
  // When the whole call must have completed.
  Clock::time_point deadline = Clock::time_point::max();
  std::string data;
  std::optional<Response> response;
  bool headersDone = false;
  bool overflow = false;
  // The exchange made no progress for the whole time-out, or passed the deadline.
  bool stalled = false;
  Clock::time_point lastProgress = Clock::now();
  curl_off_t uploaded = 0;
  // What a callback threw: kept, the transfer aborted, and rethrown once
  // libcurl has returned, so that no exception unwinds through its frames.
  std::exception_ptr failure;

  // A redirect answer whose target is fetched next; its body is never read.
  bool redirecting() const {
    return redirects && headersDone && response && isFollowed(response->status) &&
           response->headers.count("location");
  }
};

// Runs a callback's work; an exception becomes `abort`, the value that
// makes libcurl stop the transfer, and is kept for perform() to rethrow.
template <class Result, class Work>
Result guarded(Collector& collector, Result abort, Work work) noexcept {
  try {
    return work();
  } catch (...) {
    collector.failure = std::current_exception();
    return abort;
  }
}

std::size_t collectHeader(Collector& collector, char* buffer, std::size_t size, std::size_t count) {
  collector.lastProgress = Clock::now();
  const std::string_view line = unicode::trimmed(std::string_view(buffer, size * count));
  if (line.rfind("HTTP/", 0) == 0) {
    // A status line starts a new answer; interim 1xx answers are not kept.
    const auto space = line.find(' ');
    const int status = space == std::string_view::npos ? 0 : std::atoi(std::string(line.substr(space + 1)).c_str());
    collector.headersDone = false;
    collector.response.reset();
    if (status >= 200) collector.response = Response{status, {}, {}};
  } else if (line.empty()) {
    collector.headersDone = collector.response.has_value();
  } else if (const auto colon = line.find(':'); colon != std::string_view::npos && collector.response) {
    collector.response->headers[unicode::lowercased(unicode::trimmed(line.substr(0, colon)))] =
        std::string(unicode::trimmed(line.substr(colon + 1)));
  }
  return size * count;
}

std::size_t onHeader(char* buffer, std::size_t size, std::size_t count, void* user) {
  auto& collector = *static_cast<Collector*>(user);
  return guarded(collector, std::size_t{CURL_WRITEFUNC_ERROR},
                 [&] { return collectHeader(collector, buffer, size, count); });
}

std::size_t collectBody(Collector& collector, char* buffer, std::size_t size, std::size_t count) {
  collector.lastProgress = Clock::now();
  if (collector.redirecting()) return 0;
  collector.data.append(buffer, size * count);
  if (collector.data.size() > collector.limit) {
    collector.overflow = true;
    return 0;
  }
  return size * count;
}

std::size_t onBody(char* buffer, std::size_t size, std::size_t count, void* user) {
  auto& collector = *static_cast<Collector*>(user);
  return guarded(collector, std::size_t{CURL_WRITEFUNC_ERROR},
                 [&] { return collectBody(collector, buffer, size, count); });
}

// The time-out is one of inactivity: a slow but steady answer is cut off
// only by the deadline.
int onProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t uploaded) {
  auto& collector = *static_cast<Collector*>(user);
  const auto now = Clock::now();
  if (uploaded != collector.uploaded) {
    collector.uploaded = uploaded;
    collector.lastProgress = now;
  } else if (now - collector.lastProgress > collector.timeout) {
    collector.stalled = true;
    return 1;
  }
  if (now >= collector.deadline) {
    collector.stalled = true;
    return 1;
  }
  return 0;
}

long milliseconds(std::chrono::duration<double> span) {
  return std::max(1L, static_cast<long>(std::chrono::duration<double, std::milli>(span).count()));
}

// One request of the call; each followed redirect makes another.
struct Hop {
  std::string url;
  std::string method;
  std::optional<std::string> body;
  bool callerHeaders;
};

CURLcode perform(CURL* easy, const Hop& hop, const curl_slist* headers, Collector& collector, char* errorText) {
  curl().easyReset(easy);
  collector.data.clear();
  collector.response.reset();
  collector.headersDone = false;
  collector.lastProgress = Clock::now();
  collector.uploaded = 0;
  errorText[0] = '\0';

  curl().easySetopt(easy, CURLOPT_URL, hop.url.c_str());
  curl().easySetopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
  curl().easySetopt(easy, CURLOPT_NOSIGNAL, 1L);
  curl().easySetopt(easy, CURLOPT_ERRORBUFFER, errorText);
  curl().easySetopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
  curl().easySetopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
  // The progress callback alone would notice the deadline only between its
  // calls; libcurl's own limit ends the hop on the dot.
  const auto left = collector.deadline - Clock::now();
  curl().easySetopt(easy, CURLOPT_CONNECTTIMEOUT_MS,
                   milliseconds(std::min<std::chrono::duration<double>>(collector.timeout, left)));
  curl().easySetopt(easy, CURLOPT_TIMEOUT_MS, milliseconds(left));
  curl().easySetopt(easy, CURLOPT_ACCEPT_ENCODING, "");
  curl().easySetopt(easy, CURLOPT_HTTPHEADER, headers);
  curl().easySetopt(easy, CURLOPT_HEADERFUNCTION, onHeader);
  curl().easySetopt(easy, CURLOPT_HEADERDATA, &collector);
  curl().easySetopt(easy, CURLOPT_WRITEFUNCTION, onBody);
  curl().easySetopt(easy, CURLOPT_WRITEDATA, &collector);
  curl().easySetopt(easy, CURLOPT_NOPROGRESS, 0L);
  curl().easySetopt(easy, CURLOPT_XFERINFOFUNCTION, onProgress);
  curl().easySetopt(easy, CURLOPT_XFERINFODATA, &collector);

  if (hop.body) {
    curl().easySetopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(hop.body->size()));
    curl().easySetopt(easy, CURLOPT_POSTFIELDS, hop.body->data());
    if (hop.method != "POST") curl().easySetopt(easy, CURLOPT_CUSTOMREQUEST, hop.method.c_str());
  } else if (hop.method == "HEAD") {
    curl().easySetopt(easy, CURLOPT_NOBODY, 1L);
  } else if (hop.method != "GET") {
    curl().easySetopt(easy, CURLOPT_CUSTOMREQUEST, hop.method.c_str());
  }
  const CURLcode code = curl().easyPerform(easy);
  if (collector.failure) std::rethrow_exception(std::exchange(collector.failure, nullptr));
  return code;
}

List headerList(const Headers& headers, bool includeCaller) {
  // No "Expect: 100-continue" round trip before a large body.
  curl_slist* list = curl().slistAppend(nullptr, "Expect:");
  if (includeCaller) {
    for (const auto& [name, value] : headers) {
      // libcurl sends "Name;" as a header with an empty value, and drops "Name:".
      list = curl().slistAppend(list, (name + (value.empty() ? ";" : ": " + value)).c_str());
    }
  }
  return List(list);
}

// The request after a redirect: the target resolved against the current URL,
// the method and body as browsers change them.
Hop redirected(const Hop& hop, int status, const std::string& location, CURLU* base) {
  if (const CURLUcode code = curl().urlSet(base, CURLUPART_URL, location.c_str(), 0); code != CURLUE_OK) {
    throw Failure::transport(curl().urlStrerror(code), false);
  }
  if (!isWebScheme(base)) throw Failure::transport(curl().urlStrerror(CURLUE_UNSUPPORTED_SCHEME), false);
  Hop next = hop;
  next.url = part(base, CURLUPART_URL).value_or(location);
  if ((status == 303 && hop.method != "HEAD") || ((status == 301 || status == 302) && hop.method == "POST")) {
    next.method = "GET";
    next.body.reset();
  }
  return next;
}

}  // namespace

std::optional<std::string> host(const std::string& url) {
  Url parsed(curl().url());
  if (!parsed || curl().urlSet(parsed.get(), CURLUPART_URL, url.c_str(), 0) != CURLUE_OK) return std::nullopt;
  return part(parsed.get(), CURLUPART_HOST);
}

Response send(const std::string& url, const std::string& method, const Headers& headers,
              const std::optional<std::string>& body, double timeout, std::size_t limit, bool redirects,
              bool useTestEndpoint, double deadline) {
  const auto began = Clock::now();
  const std::string target = useTestEndpoint ? endpoint(url) : url;
  Url base(curl().url());
  if (!base || curl().urlSet(base.get(), CURLUPART_URL, target.c_str(), 0) != CURLUE_OK || !isWebScheme(base.get())) {
    throw Failure::transport("unknown url type: " + url, false);
  }
  const auto callerOrigin = origin(base.get());
  Easy easy(curl().easyInit());
  if (!easy) throw Failure::transport(curl().easyStrerror(CURLE_OUT_OF_MEMORY), false);

  Collector collector;
  collector.limit = limit;
  collector.redirects = redirects;
  collector.timeout = std::chrono::duration<double>(timeout);
  collector.deadline = began + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(deadline));
  const List withCaller = headerList(headers, true);
  const List withoutCaller = headerList(headers, false);
  char errorText[CURL_ERROR_SIZE];
  Hop hop{part(base.get(), CURLUPART_URL).value_or(target), method, body, true};
  CURLcode code;
  for (int followed = 0;; ++followed) {
    code = perform(easy.get(), hop, hop.callerHeaders ? withCaller.get() : withoutCaller.get(), collector, errorText);
    if (!collector.redirecting()) break;
    if (followed == kMaxRedirects) throw Failure::transport("too many HTTP redirects", false);
    hop = redirected(hop, collector.response->status, collector.response->headers.at("location"), base.get());
    // Once the chain has left the caller's origin, its headers (keys, tokens) stay behind.
    hop.callerHeaders = hop.callerHeaders && origin(base.get()) == callerOrigin;
  }

  if (collector.response && (collector.response->status < 200 || collector.response->status > 299)) {
    throw Failure::status(collector.response->status, collector.data.substr(0, kStatusBodyBytes));
  }
  if (collector.overflow) throw Failure::tooLarge();
  if (code != CURLE_OK) {
    const bool timedOut = code == CURLE_OPERATION_TIMEDOUT || collector.stalled;
    throw Failure::transport(errorText[0] ? errorText : curl().easyStrerror(code), timedOut);
  }
  if (collector.response) {
    collector.response->body = std::move(collector.data);
    return std::move(*collector.response);
  }
  throw Failure::transport("no response", false);
}

}  // namespace pendrel::HTTP
