// The block queue: one version per id, batches of a thousand, failed batches put back.
#include "app/recorder/core/block_queue.h"

#include <gtest/gtest.h>

#include <set>
#include <stdexcept>
#include <string>

#include "app/model/core/ledger.h"

namespace pendrel {
namespace {

using std::chrono::minutes;
using Instant = std::chrono::system_clock::time_point;

const Instant noon{std::chrono::seconds(1748865600)};  // 2025-06-02 12:00:00 UTC

// A version of one block: later versions end later, the last one closed.
FocusBlock version(const UUID& id, int length, bool closed = false) {
  return {.id = id, .app = {"com.example.editor", "Editor"}, .start = noon, .end = noon + minutes(length),
          .closed = closed};
}

std::vector<FocusBlock> blocks(std::size_t count) {
  std::vector<FocusBlock> made;
  for (std::size_t index = 0; index < count; ++index) made.push_back(version(UUID::random(), 1));
  return made;
}

std::string text(const FocusBlock* block) { return block ? block->toJSON().compactText() : "(none)"; }

TEST(BlockQueueTest, ANewerVersionReplacesTheWaitingOne) {
  const UUID id = UUID::random();
  const UUID other = UUID::random();
  BlockQueue queue;
  queue.add({version(id, 1), version(other, 1)});
  queue.add({version(id, 2), version(id, 3, true)});

  EXPECT_EQ(queue.size(), 2u);
  EXPECT_EQ(text(queue.find(id)), version(id, 3, true).toJSON().compactText());
  const auto batch = queue.takeBatch();
  EXPECT_TRUE(queue.empty());
  // Sent once, in its last version.
  std::vector<std::string> sent;
  for (const FocusBlock& block : batch) {
    if (block.id == id) sent.push_back(block.toJSON().compactText());
  }
  EXPECT_EQ(sent, std::vector<std::string>{version(id, 3, true).toJSON().compactText()});
  EXPECT_EQ(batch.size(), 2u);
}

TEST(BlockQueueTest, BatchesHoldAtMostAThousandAndEveryBlockGoesOnce) {
  BlockQueue queue;
  queue.add(blocks(2500));
  std::set<std::string> sent;
  std::vector<std::size_t> sizes;
  while (!queue.empty()) {
    const auto batch = queue.takeBatch();
    sizes.push_back(batch.size());
    for (const FocusBlock& block : batch) sent.insert(block.id.text());
  }
  EXPECT_EQ(sizes, (std::vector<std::size_t>{1000, 1000, 500}));
  EXPECT_EQ(sent.size(), 2500u);
  EXPECT_TRUE(queue.takeBatch().empty());
}

TEST(BlockQueueTest, AFailedBatchComesBackUnlessANewerVersionArrived) {
  const UUID kept = UUID::random();
  const UUID renewed = UUID::random();
  BlockQueue queue;
  queue.add({version(kept, 1), version(renewed, 1)});
  auto batch = queue.takeBatch();
  // Recording goes on while the batch is out.
  queue.add({version(renewed, 5, true)});
  queue.putBack(std::move(batch));

  EXPECT_EQ(queue.size(), 2u);
  EXPECT_EQ(text(queue.find(kept)), version(kept, 1).toJSON().compactText());
  EXPECT_EQ(text(queue.find(renewed)), version(renewed, 5, true).toJSON().compactText());
}

TEST(BlockQueueTest, TheFailureTextCarriesTheErrorsDescription) {
  const auto failure = [](auto error) { return BlockQueue::failureText(std::make_exception_ptr(error)); };
  EXPECT_EQ(failure(Ledger::CommandError("Invalid activity interval")), "Couldn’t save activity. Invalid activity interval");
  EXPECT_EQ(failure(std::runtime_error("disk full")), "Couldn’t save activity. disk full");
}

}  // namespace
}  // namespace pendrel
