// Agent folders in tests: reads that a FIFO could hold up, run on a thread and released when they wait too long, and the names a folder holds.
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <future>
#include <string>
#include <system_error>
#include <vector>

namespace pendrel::test {

// Runs `read` on a thread and returns what it returns. A read still running
// after 20 s fails the test, and every FIFO below the folder is then fed and
// closed again and again until the read ends, so that the test run goes on.
template <class Result>
Result withoutWaiting(const std::function<Result()>& read, const std::string& folder) {
  auto running = std::async(std::launch::async, read);
  if (running.wait_for(std::chrono::seconds(20)) != std::future_status::ready) {
    ADD_FAILURE() << "the read waited on a FIFO";
    const std::string filler(4096, '\0');
    while (running.wait_for(std::chrono::milliseconds(100)) != std::future_status::ready) {
      std::error_code error;
      for (const auto& entry : std::filesystem::recursive_directory_iterator(folder, error)) {
        if (!entry.is_fifo(error)) continue;
        const int writer = ::open(entry.path().c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (writer < 0) continue;
        [[maybe_unused]] const auto written = ::write(writer, filler.data(), filler.size());
        ::close(writer);
      }
    }
  }
  return running.get();
}

// The names in the folder, sorted.
inline std::vector<std::string> listing(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace pendrel::test
