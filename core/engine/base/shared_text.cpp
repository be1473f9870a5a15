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
  const std::size_t hash = std::hash<std::string_view>()(text);
  const auto known = slots_.find(hash, [&](std::uint32_t position) { return *texts_[position] == text; });
  if (known) return texts_[*known];
  slots_.insert(hash, static_cast<std::uint32_t>(texts_.size()));
  return texts_.emplace_back(shared_ ? (*shared_)(text) : SharedText(std::string(text)));
}

SharedText LockedTextPool::operator()(std::string_view text) {
  const std::lock_guard guard(lock_);
  return texts_(text);
}

}  // namespace pendrel
