// waitFor: asks again and again until there is an answer or patience runs out.
#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <thread>

namespace pendrel::test {

template <typename T>
std::optional<T> waitFor(const std::function<std::optional<T>()>& probe, std::chrono::milliseconds patience) {
  const auto deadline = std::chrono::steady_clock::now() + patience;
  for (;;) {
    if (auto found = probe()) return found;
    if (std::chrono::steady_clock::now() >= deadline) return std::nullopt;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
}

}  // namespace pendrel::test
