// FocusRecorder's block delivery: queued blocks go to `focus record` one batch at a time.
#include <QTimer>
#include <memory>

#include "app/recorder/focus_recorder.h"
#include "app/runner/ledger_runner.h"

namespace pendrel {

void FocusRecorder::queue(std::vector<FocusBlock> blocks) {
  if (blocks.empty()) return;
  pending_.add(std::move(blocks));
  flush();
}

void FocusRecorder::flush() {
  if (flushing_ || pending_.empty()) return;
  flushing_ = true;
  // The delivery starts from the event loop, as its own task, so the caller returns at once.
  QTimer::singleShot(0, this, &FocusRecorder::deliverBatch);
}

void FocusRecorder::retry() {
  if (ready_) {
    flush();
  } else {
    QTimer::singleShot(0, this, &FocusRecorder::prepare);
  }
}

void FocusRecorder::deliverBatch() {
  if (pending_.empty()) {
    flushing_ = false;
    return;
  }
  auto batch = std::make_shared<std::vector<FocusBlock>>(pending_.takeBatch());
  std::string document;
  try {
    document = FocusBlock::document(*batch);
  } catch (...) {
    deliveryFailed(std::move(*batch), std::current_exception());
    return;
  }
  Ledger::run({"focus", "record"}, std::move(document), std::nullopt, this, [this, batch](const Ledger::Outcome& outcome) {
    if (outcome.error) {
      deliveryFailed(std::move(*batch), outcome.error);
      return;
    }
    setError(std::nullopt);
    setRevision(revision_ + 1);
    // Blocks queued while the command ran go in the next batch of the same delivery.
    deliverBatch();
  });
}

// Nothing retries by itself: the next queued block or `retry` starts a new delivery.
void FocusRecorder::deliveryFailed(std::vector<FocusBlock> batch, const std::exception_ptr& failure) {
  pending_.putBack(std::move(batch));
  setError(BlockQueue::failureText(failure));
  flushing_ = false;
}

}  // namespace pendrel
