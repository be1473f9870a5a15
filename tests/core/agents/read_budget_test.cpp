// ReadBudget: one large read at a time across threads within scopes, moderate lines beside it, and the memory check before a large parse.
#include "core/agents/read_budget.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "core/agents/log_files.h"

namespace pendrel {
namespace {

TEST(ReadBudgetTest, LargeReadsTakeTurnsAcrossThreads) {
  std::atomic<int> inside = 0;
  std::atomic<int> most = 0;
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&] {
      for (int i = 0; i < 25; ++i) {
        const ReadBudget::Scope scope;
        ReadBudget::enterLarge();
        // A second large value of the same file, and a nested scope, keep the turn.
        ReadBudget::enterLarge();
        {
          const ReadBudget::Scope nested;
          ReadBudget::enterLarge();
        }
        const int now = ++inside;
        int seen = most.load();
        while (now > seen && !most.compare_exchange_weak(seen, now)) {
        }
        std::this_thread::sleep_for(std::chrono::microseconds(200));
        --inside;
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(most.load(), 1);
}

// Files read as lines hold their moderate large lines side by side, even
// while a document holds the turn; a file whose lines pass the shared part
// waits for the turn.
TEST(ReadBudgetTest, ModerateLinesNeedNoTurnAndLargerOnesWaitForIt) {
  constexpr std::size_t readSize = std::size_t{128} << 10;
  const auto linesIn = [](int growths, std::atomic<int>& done) {
    return std::thread([growths, &done] {
      const ReadBudget::Scope lines(readSize);
      for (int i = 0; i < growths; ++i) ReadBudget::enterLarge();
      ReadBudget::checkParse(std::string(300u << 10, 'x'));
      ++done;
    });
  };
  const auto waitFor = [](const std::atomic<int>& done, int count) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (done < count && std::chrono::steady_clock::now() < until) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return done.load();
  };
  std::atomic<int> moderate = 0;
  std::atomic<int> larger = 0;
  std::vector<std::thread> threads;
  {
    const ReadBudget::Scope document;
    ReadBudget::enterLarge();
    for (int t = 0; t < 4; ++t) threads.push_back(linesIn(3, moderate));
    EXPECT_EQ(waitFor(moderate, 4), 4);
    // 128 KiB doubled ten times passes the shared part.
    threads.push_back(linesIn(10, larger));
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(larger.load(), 0);
  }
  EXPECT_EQ(waitFor(larger, 1), 1);
  for (std::thread& thread : threads) thread.join();
}

TEST(ReadBudgetTest, ReadsOutsideAScopeNeitherWaitNorFail) {
  const ReadBudget::Scope holder;
  ReadBudget::enterLarge();
  std::thread other([] {
    ReadBudget::enterLarge();
    EXPECT_NO_THROW(ReadBudget::checkParse(std::string(7u << 20, '[')));
  });
  other.join();
}

TEST(ReadBudgetTest, AValueWhoseParseCouldPassTheBudgetFails) {
  const ReadBudget::Scope scope;
  struct Case {
    std::string text;
    std::string failure;
  };
  const Case cases[] = {
      {std::string(1u << 20, 'x'), ""},
      {std::string(ReadBudget::largeValue - 1, '['), ""},
      {std::string(7u << 20, '['),
       "a JSON value of 7 MiB may need 756 MiB to read, more than the 640 MiB an import holds at once"},
  };
  for (const Case& c : cases) {
    try {
      ReadBudget::checkParse(c.text);
      EXPECT_EQ(c.failure, "") << c.text.size();
    } catch (const Log::FileError& error) {
      EXPECT_EQ(error.kind(), Log::FileError::Kind::otherReadFailure);
      EXPECT_EQ(error.what(), c.failure) << c.text.size();
    }
  }
}

}  // namespace
}  // namespace pendrel
