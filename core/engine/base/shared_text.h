// SharedText: an optional text that copies share, one pointer wide; and TextPool, which hands out one copy per distinct text.
#pragma once

#include <atomic>
#include <compare>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/engine/base/hash_slots.h"

namespace pendrel {

// Reads as a std::optional<std::string> does (test, *, ->, value_or,
// comparisons); the text itself is never changed, only replaced. Copies share
// one counted block, so a text repeated over many values costs one
// allocation and a copy costs no allocation.
class SharedText {
 public:
  SharedText() = default;
  SharedText(std::nullopt_t) {}
  SharedText(std::string text);
  SharedText(std::string_view text) : SharedText(std::string(text)) {}
  SharedText(const char* text) : SharedText(std::string(text)) {}
  SharedText(const std::optional<std::string>& text);
  SharedText(std::optional<std::string>&& text);
  SharedText(const SharedText& other) noexcept : block_(other.block_) { retain(); }
  SharedText(SharedText&& other) noexcept : block_(other.block_) { other.block_ = nullptr; }
  SharedText& operator=(const SharedText& other) noexcept {
    if (block_ != other.block_) {
      other.retain();
      release();
      block_ = other.block_;
    }
    return *this;
  }
  SharedText& operator=(SharedText&& other) noexcept {
    std::swap(block_, other.block_);
    return *this;
  }
  ~SharedText() { release(); }

  bool has_value() const { return block_ != nullptr; }
  explicit operator bool() const { return has_value(); }
  // Only when present, as with std::optional.
  const std::string& operator*() const { return block_->text; }
  const std::string* operator->() const { return &block_->text; }
  // Throws std::bad_optional_access when absent.
  const std::string& value() const;
  std::string value_or(std::string_view fallback) const {
    return block_ ? block_->text : std::string(fallback);
  }
  void reset() { release(); }
  // The same for copies of one text; texts made apart differ even when
  // equal. For caches keyed by the texts they hold.
  const void* identity() const { return block_; }
  // A copy: a function taking a std::optional<std::string> gets a temporary,
  // so it must not hand back a reference or view into its argument.
  operator std::optional<std::string>() const {
    return block_ ? std::optional<std::string>(block_->text) : std::nullopt;
  }

  // Absent sorts first; texts compare by bytes.
  friend bool operator==(const SharedText& a, const SharedText& b);
  friend std::strong_ordering operator<=>(const SharedText& a, const SharedText& b);
  friend bool operator==(const SharedText& a, std::nullopt_t) { return !a; }
  friend bool operator==(const SharedText& a, std::string_view b) { return a && *a == b; }
  friend bool operator==(const SharedText& a, const std::string& b) { return a && *a == b; }
  friend bool operator==(const SharedText& a, const char* b) { return a && *a == b; }
  friend bool operator==(const SharedText& a, const std::optional<std::string>& b);

 private:
  struct Block {
    std::atomic<std::uint32_t> references{1};
    const std::string text;
  };
  void retain() const {
    if (block_) block_->references.fetch_add(1, std::memory_order_relaxed);
  }
  void release() {
    // The last owner sees every other owner's writes before it frees the block.
    if (block_ && block_->references.fetch_sub(1, std::memory_order_acq_rel) == 1) delete block_;
    block_ = nullptr;
  }

  Block* block_ = nullptr;
};

class LockedTextPool;

// One SharedText per distinct text seen, for reading many rows whose texts
// repeat. The pool keeps what it handed out alive until it is destroyed.
// It is asked once per text read, hence slots rather than a map of nodes.
// Pools of readers on several threads that share a LockedTextPool hand out
// one SharedText per text between them: each asks it for texts new to it.
class TextPool {
 public:
  explicit TextPool(LockedTextPool* shared = nullptr) : shared_(shared) {}

  SharedText operator()(std::string_view text);

 private:
  std::vector<SharedText> texts_;
  HashSlots slots_;
  LockedTextPool* shared_;
};

// A TextPool for pools on several threads; it outlives them.
class LockedTextPool {
 public:
  SharedText operator()(std::string_view text);

 private:
  std::mutex lock_;
  TextPool texts_;
};

}  // namespace pendrel
