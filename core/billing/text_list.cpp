// TextList: the copy that puts two texts or more on the heap.
#include "core/billing/text_list.h"

namespace pendrel::ReportRows {

TextList::TextList(std::span<const std::string_view> texts) : size_(texts.size()) {
  if (size_ == 1) {
    texts_.one = texts.front();
  } else if (size_ > 1) {
    texts_.many = new std::string_view[size_];
    std::copy(texts.begin(), texts.end(), texts_.many);
  }
}

}  // namespace pendrel::ReportRows
