// The tab host client: finds live host sockets, asks them in parallel and keeps an unambiguous answer.
#include "core/tracking/chrome_client.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cerrno>
#include <csignal>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#include "core/platform/unicode.h"
#include "core/platform/descriptor.h"
#include "core/platform/folders.h"

namespace pendrel::PendrelChromeClient {
namespace {

namespace Wire = PendrelChromeWire;
using Reply = Wire::Reply;

// The process id in a socket name of the form the hosts give theirs, or nothing.
std::optional<pid_t> endpointProcess(const std::string& name) {
  static const auto pattern = unicode::Regex::fixed("^s-[0-9]+-[A-F0-9]{8}$");
  if (!pattern.search(name)) return std::nullopt;
  const char* digits = name.data() + 2;
  const char* end = name.data() + name.find('-', 2);
  std::int32_t pid = 0;
  auto [stop, error] = std::from_chars(digits, end, pid);
  if (error != std::errc() || stop != end) return std::nullopt;
  return static_cast<pid_t>(pid);
}

// A socket name of a live process. Process id 0 would make kill() test our
// own process group, so it names no host.
bool isEndpoint(const std::string& name) {
  auto pid = endpointProcess(name);
  return pid && *pid > 0 && ::kill(*pid, 0) == 0;
}

// The folder's file names, or nothing when it cannot be listed.
std::optional<std::vector<std::string>> fileNames(const std::string& directory) {
  DIR* folder = ::opendir(directory.c_str());
  if (folder == nullptr) return std::nullopt;
  std::vector<std::string> names;
  errno = 0;
  while (dirent* entry = ::readdir(folder)) names.emplace_back(entry->d_name);
  bool failed = errno != 0;
  ::closedir(folder);
  if (failed) return std::nullopt;
  return names;
}

// One question to one host; its checked answer or nothing.
std::optional<Reply> sample(const std::string& path) {
  struct stat info;
  if (::lstat(path.c_str(), &info) != 0 || info.st_uid != ::geteuid() || !S_ISSOCK(info.st_mode) ||
      (info.st_mode & 0777) != 0600) {
    return std::nullopt;
  }
  auto address = Wire::socketPath(path);
  if (!address) return std::nullopt;
  Descriptor socket(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
  if (!socket.valid() || ::fcntl(socket.get(), F_SETFL, O_NONBLOCK) != 0) return std::nullopt;
  double deadline = Wire::now() + exchangeSeconds;
  int connected =
      Wire::withAddress(*address, [&](const sockaddr* a, socklen_t n) { return ::connect(socket.get(), a, n); });
  if (connected != 0 && !(errno == EINPROGRESS && Wire::ready(socket.get(), POLLOUT, deadline))) {
    return std::nullopt;
  }
  Wire::Request question;
  if (!Wire::localPeer(socket.get()) || !Wire::write(question, socket.get(), deadline)) return std::nullopt;
  auto answer = Wire::read<Reply>(socket.get(), deadline);
  if (!answer || !answer->valid(question)) return std::nullopt;
  return answer;
}

}  // namespace

std::future<std::optional<Reply>> activeTab() {
  if (auto directory = Wire::directory(false)) {
    try {
      return std::async(std::launch::async, [folder = *directory] { return activeTab(folder); });
    } catch (const std::system_error&) {
      // No thread to ask on: no answer, like every other failure of the bridge.
    }
  }
  std::promise<std::optional<Reply>> nothing;
  nothing.set_value(std::nullopt);
  return nothing.get_future();
}

std::optional<Reply> activeTab(const std::string& directory) {
  auto names = fileNames(directory);
  if (!names) return std::nullopt;
  std::erase_if(*names, [](const std::string& name) { return !isEndpoint(name); });
  std::sort(names->begin(), names->end());
  if (names->size() > maxEndpoints) names->resize(maxEndpoints);

  std::mutex lock;
  std::vector<Reply> tabs;
  std::vector<std::thread> askers;
  askers.reserve(names->size());
  // A host left unasked could be the second one with a tab, so a thread that
  // cannot start turns the whole question into no answer.
  bool allAsked = true;
  for (const auto& name : *names) {
    try {
      askers.emplace_back([&, path = joinPath(directory, name)] {
        auto answer = sample(path);
        if (!answer || answer->status != Reply::Status::tab) return;
        std::lock_guard guard(lock);
        tabs.push_back(*answer);
      });
    } catch (const std::system_error&) {
      allAsked = false;
      break;
    }
  }
  for (auto& asker : askers) asker.join();
  std::lock_guard guard(lock);
  if (!allAsked || tabs.size() != 1) return std::nullopt;
  return tabs.front();
}

bool helperRunning() {
  auto directory = Wire::directory(false);
  if (!directory) return false;
  auto names = fileNames(*directory);
  return names && std::any_of(names->begin(), names->end(), isEndpoint);
}

}  // namespace pendrel::PendrelChromeClient
