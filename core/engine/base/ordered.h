// Output-order helpers: Ordered, a map that remembers first-stored key order, and stableSorted.
#pragma once

#include <algorithm>
#include <cstddef>
#include <functional>
#include <ranges>
#include <unordered_map>
#include <utility>
#include <vector>

namespace pendrel {

// A map that lists its keys in the order each was first stored, so that rows
// grouped through it come out in first-seen order. Storing under a present
// key keeps the key's place; removing a key and storing it again moves it to
// the end.
template <typename Key, typename Value, typename Hash = std::hash<Key>>
class Ordered {
 public:
  // The stored value, or nullptr.
  const Value* find(const Key& key) const {
    auto found = storage_.find(key);
    return found == storage_.end() ? nullptr : &found->second;
  }
  Value* find(const Key& key) {
    auto found = storage_.find(key);
    return found == storage_.end() ? nullptr : &found->second;
  }

  // The stored value, or `fallback`; a read never stores.
  Value valueOr(const Key& key, Value fallback) const {
    const Value* value = find(key);
    return value ? *value : std::move(fallback);
  }

  void set(const Key& key, Value value) {
    if (storage_.insert_or_assign(key, std::move(value)).second) keys_.push_back(key);
  }

  // The stored value for in-place change; an absent key is first stored
  // with `initial`.
  Value& slot(const Key& key, Value initial) {
    auto [position, inserted] = storage_.try_emplace(key, std::move(initial));
    if (inserted) keys_.push_back(key);
    return position->second;
  }
  Value& operator[](const Key& key) { return slot(key, Value{}); }

  // Removes the key and its value; an absent key changes nothing.
  void remove(const Key& key) {
    if (storage_.erase(key) == 0) return;
    keys_.erase(std::find(keys_.begin(), keys_.end(), key));
  }

  // For maps whose values are lists: appends to the list under the key,
  // starting an empty list for an absent key.
  template <typename Element>
  void append(Element&& element, const Key& key) {
    (*this)[key].push_back(std::forward<Element>(element));
  }

  const std::vector<Key>& keys() const { return keys_; }
  std::vector<Value> values() const {
    std::vector<Value> out;
    out.reserve(keys_.size());
    for (const Key& key : keys_) out.push_back(storage_.at(key));
    return out;
  }
  std::vector<std::pair<Key, Value>> pairs() const {
    std::vector<std::pair<Key, Value>> out;
    out.reserve(keys_.size());
    for (const Key& key : keys_) out.emplace_back(key, storage_.at(key));
    return out;
  }
  std::size_t count() const { return keys_.size(); }
  bool isEmpty() const { return keys_.empty(); }

 private:
  std::vector<Key> keys_;
  std::unordered_map<Key, Value, Hash> storage_;
};

// Replaces the value of the first pair whose key equals `key`, keeping its
// position, or appends the pair when no key equals it.
template <typename Key, typename Value, typename Probe>
void upsert(std::vector<std::pair<Key, Value>>& pairs, const Probe& key, Value value) {
  for (auto& [existing, stored] : pairs) {
    if (existing == key) {
      stored = std::move(value);
      return;
    }
  }
  pairs.emplace_back(Key(key), std::move(value));
}

// A sorted copy of the elements: `before(a, b)` is true when a comes before
// b, and elements that neither precedes keep their input order. `before`
// must be a strict weak order.
template <std::ranges::input_range Range, typename Before>
std::vector<std::ranges::range_value_t<Range>> stableSorted(const Range& items, Before before) {
  std::vector<std::ranges::range_value_t<Range>> sorted;
  for (const auto& item : items) sorted.push_back(item);
  std::stable_sort(sorted.begin(), sorted.end(), before);
  return sorted;
}

}  // namespace pendrel
