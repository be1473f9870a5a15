// TextList: a short list of text views that holds one text in place and more on the heap.
#pragma once

#include <algorithm>
#include <cstddef>
#include <initializer_list>
#include <span>
#include <string_view>
#include <utility>

namespace pendrel::ReportRows {

// A report line's models or tags: nearly always none or one, which then
// need no allocation, over hundreds of thousands of lines. The texts are
// views; what they view must outlive the list.
class TextList {
 public:
  TextList() = default;
  TextList(std::span<const std::string_view> texts);
  TextList(std::initializer_list<std::string_view> texts) : TextList(std::span(texts.begin(), texts.size())) {}
  TextList(const TextList& other) : TextList(std::span(other.begin(), other.size())) {}
  TextList(TextList&& other) noexcept : texts_(other.texts_), size_(std::exchange(other.size_, 0)) {}
  TextList& operator=(TextList other) noexcept {
    std::swap(texts_, other.texts_);
    std::swap(size_, other.size_);
    return *this;
  }
  ~TextList() {
    if (size_ > 1) delete[] texts_.many;
  }

  const std::string_view* begin() const { return size_ > 1 ? texts_.many : &texts_.one; }
  const std::string_view* end() const { return begin() + size_; }
  const std::string_view* data() const { return begin(); }
  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }

  friend bool operator==(const TextList& a, const TextList& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end());
  }

 private:
  union Texts {
    std::string_view one{};
    // Two texts or more.
    std::string_view* many;
  };
  Texts texts_;
  std::size_t size_ = 0;
};

}  // namespace pendrel::ReportRows
