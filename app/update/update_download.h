// Update transfers: the feed into memory and the release archive into a file, over https only, with time-outs and size caps.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>

namespace pendrel::UpdateInstaller {

// Called with the fraction received, from 0 to 1, when the size is known.
using Progress = std::function<void(double)>;

struct Transfer {
  // A transfer that receives nothing for this long fails.
  std::chrono::milliseconds idle;
  // A body past this many bytes is cancelled at once, and one whose declared
  // length is past it is refused before it is read.
  std::uint64_t limit;
  std::string userAgent;
  // A certificate file trusted instead of the system's (a test server's).
  std::optional<std::string> certificates;
  // A transfer under way ends with a failure soon after this is set.
  const std::atomic<bool>* stop = nullptr;
  // A transfer that has not ended this long after it began fails, however
  // steadily bytes arrive; none: no limit on the whole.
  std::optional<std::chrono::milliseconds> total = std::nullopt;
  // A transfer whose body comes slower than this many bytes a second over a
  // span of `idle` fails: a byte now and then does not hold it for good. None when 0.
  std::uint64_t slowest = 0;

  // 20 s idle and 20 s in all, 1 MiB.
  static Transfer feed();
  // 60 s idle, at least 1 KiB a second, 1 GiB.
  static Transfer archive();
};

// Why a transfer failed, in a sentence, and the server's status when it
// answered outside 200 to 299.
class TransferError : public std::runtime_error {
 public:
  TransferError(const std::string& reason, std::optional<int> status = std::nullopt)
      : std::runtime_error(reason), status_(status) {}
  std::optional<int> status() const { return status_; }

 private:
  std::optional<int> status_;
};

// The body of an https GET whose answer is 200 to 299. Redirects are followed
// to https addresses only. Throws TransferError.
std::string fetch(const std::string& address, const Transfer& transfer);

// The same GET streamed into `destination` + ".part", which is renamed to
// `destination` once complete and removed otherwise. Throws Failure
// (download) with the reason.
void download(const std::string& address, const std::string& destination, const Transfer& transfer,
              const Progress& progress);

}  // namespace pendrel::UpdateInstaller
