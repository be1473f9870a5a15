// SharedText: the counted block behind shared texts; TextPool.
#include "core/engine/base/shared_text.h"

namespace pendrel {

SharedText::SharedText(std::string text) : block_(new Block{.text = std::move(text)}) {}

SharedText::SharedText(const std::optional<std::string>& text) {
  if (text) block_ = new Block{.text = *text};
}

SharedText::SharedText(std::optional<std::string>&& text) {
  if (text) block_ = new Block{.text = std::move(*text)};
}

const std::string& SharedText::value() const {
  if (!block_) throw std::bad_optional_access();
  return block_->text;
}

bool operator==(const SharedText& a, const SharedText& b) {
  if (a.block_ == b.block_) return true;
  return a && b && *a == *b;
}

std::strong_ordering operator<=>(const SharedText& a, const SharedText& b) {
  if (!a || !b) return a.has_value() <=> b.has_value();
  return a->compare(*b) <=> 0;
}

bool operator==(const SharedText& a, const std::optional<std::string>& b) {
  return b ? a == *b : !a;
}

SharedText TextPool::operator()(std::string_view text) {
  if (const auto known = texts_.find(text); known != texts_.end()) return known->second;
  SharedText shared{std::string(text)};
  texts_.emplace(*shared, shared);
  return shared;
}

}  // namespace pendrel
