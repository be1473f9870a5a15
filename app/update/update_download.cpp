// Update transfers on libcurl: one easy handle per call, a body sink, and the answer's status read from its headers.
#include "app/update/update_download.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <exception>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string_view>
#include <utility>

#include "app/update/release_info.h"
#include "app/update/update_failure.h"
#include "core/engine/external/libcurl.h"
#include "core/platform/descriptor.h"

namespace pendrel::UpdateInstaller {
namespace {

using Clock = std::chrono::steady_clock;
constexpr long kMaxRedirects = 10;

const LibCurl::Functions& curl() {
  try {
    return LibCurl::functions();
  } catch (const std::runtime_error& error) {
    throw TransferError(error.what());
  }
}

struct EasyCleanup {
  void operator()(CURL* easy) const { curl().easyCleanup(easy); }
};
struct ListCleanup {
  void operator()(curl_slist* list) const { curl().slistFreeAll(list); }
};

// What one transfer gathers from libcurl's callbacks.
struct Exchange {
  std::function<bool(std::string_view)> sink;
  const Transfer* transfer = nullptr;
  const Progress* progress = nullptr;
  // The status of the last answer begun (the one after every redirect).
  int status = 0;
  std::uint64_t received = 0;
  bool tooLarge = false;
  bool declaredTooLarge = false;
  bool badStatus = false;
  bool stalled = false;
  bool sinkFailed = false;
  bool stopped = false;
  curl_off_t lastCount = -1;
  Clock::time_point lastProgress = Clock::now();
  // The body's bytes at the start of the span its rate is measured over.
  curl_off_t spanCount = 0;
  Clock::time_point spanStart = Clock::now();
  std::exception_ptr failure;
};

bool isSuccess(int status) { return status >= 200 && status <= 299; }

// The value of a "Content-Length" header line, in bytes; the largest value when it overflows.
std::optional<std::uint64_t> declaredLength(std::string_view line) {
  constexpr std::string_view name = "content-length:";
  const auto sameLetter = [](char lower, char any) { return lower == std::tolower(static_cast<unsigned char>(any)); };
  if (line.size() < name.size() || !std::equal(name.begin(), name.end(), line.begin(), sameLetter)) {
    return std::nullopt;
  }
  line.remove_prefix(name.size());
  line.remove_prefix(std::min(line.find_first_not_of(" \t"), line.size()));
  std::uint64_t length = 0;
  const auto [end, error] = std::from_chars(line.data(), line.data() + line.size(), length);
  if (error == std::errc::result_out_of_range) return std::numeric_limits<std::uint64_t>::max();
  if (error != std::errc()) return std::nullopt;
  return length;
}

std::size_t onHeader(char* buffer, std::size_t size, std::size_t count, void* user) {
  auto& exchange = *static_cast<Exchange*>(user);
  const std::string_view line(buffer, size * count);
  exchange.lastProgress = Clock::now();
  if (line.rfind("HTTP/", 0) == 0) {
    const auto space = line.find(' ');
    exchange.status = space == std::string_view::npos ? 0 : std::atoi(std::string(line.substr(space + 1, 3)).c_str());
  } else if (isSuccess(exchange.status)) {
    // A body announced past the limit is not waited for; a redirect's or an error's length does not count.
    const auto length = declaredLength(line);
    if (length && *length > exchange.transfer->limit) {
      exchange.declaredTooLarge = true;
      return 0;
    }
  }
  return size * count;
}

std::size_t onBody(char* buffer, std::size_t size, std::size_t count, void* user) {
  auto& exchange = *static_cast<Exchange*>(user);
  const std::size_t bytes = size * count;
  exchange.lastProgress = Clock::now();
  // The body of an error answer is not wanted; stopping here keeps it off the disk.
  if (!isSuccess(exchange.status)) {
    exchange.badStatus = true;
    return 0;
  }
  exchange.received += bytes;
  if (exchange.received > exchange.transfer->limit) {
    exchange.tooLarge = true;
    return 0;
  }
  try {
    if (!exchange.sink(std::string_view(buffer, bytes))) {
      exchange.sinkFailed = true;
      return 0;
    }
  } catch (...) {
    exchange.failure = std::current_exception();
    return 0;
  }
  return bytes;
}

// Whether the body came slower than the transfer's least rate over the span just ended; a redirect's new
// answer, whose count starts again, starts a new span.
bool tooSlow(Exchange& exchange, curl_off_t now, Clock::time_point instant) {
  const Transfer& transfer = *exchange.transfer;
  if (now < exchange.spanCount) {
    exchange.spanCount = now;
    exchange.spanStart = instant;
  }
  if (transfer.slowest == 0 || instant - exchange.spanStart < transfer.idle) return false;
  const double seconds = std::chrono::duration<double>(instant - exchange.spanStart).count();
  if (static_cast<double>(now - exchange.spanCount) < seconds * static_cast<double>(transfer.slowest)) {
    exchange.stalled = true;
    return true;
  }
  exchange.spanCount = now;
  exchange.spanStart = instant;
  return false;
}

int onProgress(void* user, curl_off_t total, curl_off_t now, curl_off_t, curl_off_t) {
  auto& exchange = *static_cast<Exchange*>(user);
  if (exchange.transfer->stop != nullptr && exchange.transfer->stop->load()) {
    exchange.stopped = true;
    return 1;
  }
  const auto instant = Clock::now();
  if (now != exchange.lastCount) {
    exchange.lastCount = now;
    exchange.lastProgress = instant;
    if (total > 0 && exchange.progress != nullptr && *exchange.progress && isSuccess(exchange.status)) {
      try {
        (*exchange.progress)(static_cast<double>(now) / static_cast<double>(total));
      } catch (...) {
        exchange.failure = std::current_exception();
        return 1;
      }
    }
  } else if (instant - exchange.lastProgress > exchange.transfer->idle) {
    exchange.stalled = true;
    return 1;
  }
  return tooSlow(exchange, now, instant) ? 1 : 0;
}

void perform(const std::string& address, const Transfer& transfer, std::function<bool(std::string_view)> sink,
             const Progress* progress) {
  std::unique_ptr<CURL, EasyCleanup> easy(curl().easyInit());
  if (!easy) throw TransferError(curl().easyStrerror(CURLE_OUT_OF_MEMORY));
  std::unique_ptr<curl_slist, ListCleanup> headers(curl().slistAppend(nullptr, "Cache-Control: no-cache"));
  Exchange exchange;
  exchange.sink = std::move(sink);
  exchange.transfer = &transfer;
  exchange.progress = progress;
  char errorText[CURL_ERROR_SIZE] = {};
  CURL* handle = easy.get();
  curl().easySetopt(handle, CURLOPT_URL, address.c_str());
  // Nothing but https, after every redirect too: no file:, no plain http.
  curl().easySetopt(handle, CURLOPT_PROTOCOLS_STR, "https");
  curl().easySetopt(handle, CURLOPT_REDIR_PROTOCOLS_STR, "https");
  curl().easySetopt(handle, CURLOPT_FOLLOWLOCATION, 1L);
  curl().easySetopt(handle, CURLOPT_MAXREDIRS, kMaxRedirects);
  curl().easySetopt(handle, CURLOPT_NOSIGNAL, 1L);
  curl().easySetopt(handle, CURLOPT_ERRORBUFFER, errorText);
  curl().easySetopt(handle, CURLOPT_SSL_VERIFYPEER, 1L);
  curl().easySetopt(handle, CURLOPT_SSL_VERIFYHOST, 2L);
  if (transfer.certificates) curl().easySetopt(handle, CURLOPT_CAINFO, transfer.certificates->c_str());
  curl().easySetopt(handle, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(transfer.idle.count()));
  if (transfer.total) curl().easySetopt(handle, CURLOPT_TIMEOUT_MS, static_cast<long>(transfer.total->count()));
  curl().easySetopt(handle, CURLOPT_USERAGENT, transfer.userAgent.c_str());
  curl().easySetopt(handle, CURLOPT_HTTPHEADER, headers.get());
  curl().easySetopt(handle, CURLOPT_HEADERFUNCTION, onHeader);
  curl().easySetopt(handle, CURLOPT_HEADERDATA, &exchange);
  curl().easySetopt(handle, CURLOPT_WRITEFUNCTION, onBody);
  curl().easySetopt(handle, CURLOPT_WRITEDATA, &exchange);
  curl().easySetopt(handle, CURLOPT_NOPROGRESS, 0L);
  curl().easySetopt(handle, CURLOPT_XFERINFOFUNCTION, onProgress);
  curl().easySetopt(handle, CURLOPT_XFERINFODATA, &exchange);
  const CURLcode code = curl().easyPerform(handle);
  if (exchange.failure) std::rethrow_exception(exchange.failure);
  if (exchange.stopped) throw TransferError("The transfer was stopped.");
  if (exchange.badStatus || (code == CURLE_OK && !isSuccess(exchange.status))) {
    throw TransferError("The server answered " + std::to_string(exchange.status) + ".", exchange.status);
  }
  if (exchange.tooLarge) throw TransferError("The server sent more than " + std::to_string(transfer.limit) + " bytes.");
  if (exchange.declaredTooLarge) {
    throw TransferError("The server announced more than " + std::to_string(transfer.limit) + " bytes.");
  }
  if (exchange.stalled || code == CURLE_OPERATION_TIMEDOUT) throw TransferError("The request timed out.");
  if (exchange.sinkFailed) throw TransferError(std::strerror(errno));
  if (code != CURLE_OK) throw TransferError(errorText[0] != '\0' ? errorText : curl().easyStrerror(code));
}

}  // namespace

Transfer Transfer::feed() {
  // A server that drips a byte now and then must not hold a check for good.
  return Transfer{std::chrono::seconds(20), 1u << 20, Release::userAgent(), Release::certificates(), nullptr,
                  std::chrono::seconds(20)};
}

Transfer Transfer::archive() {
  Transfer transfer{std::chrono::seconds(60), std::uint64_t{1} << 30, Release::userAgent(), Release::certificates()};
  transfer.slowest = 1024;
  return transfer;
}

std::string fetch(const std::string& address, const Transfer& transfer) {
  std::string body;
  perform(address, transfer, [&](std::string_view bytes) {
    body.append(bytes);
    return true;
  }, nullptr);
  return body;
}

void download(const std::string& address, const std::string& destination, const Transfer& transfer,
              const Progress& progress) {
  const std::string partial = destination + ".part";
  ::unlink(partial.c_str());
  Descriptor file(::open(partial.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
  if (file.get() < 0) throw Failure(Failure::Kind::download, std::strerror(errno));
  try {
    perform(address, transfer, [&](std::string_view bytes) {
      while (!bytes.empty()) {
        const ssize_t written = ::write(file.get(), bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        bytes.remove_prefix(static_cast<std::size_t>(written));
      }
      return true;
    }, &progress);
    if (::fsync(file.get()) != 0 || ::rename(partial.c_str(), destination.c_str()) != 0) {
      throw Failure(Failure::Kind::download, std::strerror(errno));
    }
  } catch (const TransferError& error) {
    ::unlink(partial.c_str());
    throw Failure(Failure::Kind::download, error.what());
  } catch (...) {
    ::unlink(partial.c_str());
    throw;
  }
}

}  // namespace pendrel::UpdateInstaller
