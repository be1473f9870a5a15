// JSONFilter: member lookup and the projection of a whole value through a filter.
#include "core/engine/base/json_filter.h"

#include <cstring>

namespace pendrel {

namespace {

// Keys are told apart by their length and first byte before their bytes are compared.
std::size_t slotOf(std::string_view key) {
  const std::size_t first = key.empty() ? 0 : static_cast<unsigned char>(key[0]);
  return (key.size() * 7 + first) & 63;
}

// Keys are short: compared a word at a time in place, with no call to memcmp.
bool sameKey(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  std::size_t at = 0;
  for (; at + 8 <= a.size(); at += 8) {
    std::uint64_t left;
    std::uint64_t right;
    std::memcpy(&left, a.data() + at, 8);
    std::memcpy(&right, b.data() + at, 8);
    if (left != right) return false;
  }
  for (; at < a.size(); ++at) {
    if (a[at] != b[at]) return false;
  }
  return true;
}

}  // namespace

JSONFilter::JSONFilter(std::vector<Member> named, bool texts) : members(std::move(named)), emptyTexts(texts) {
  for (std::size_t i = 0; i < members.size(); ++i) {
    std::uint8_t& slot = slots_[slotOf(members[i].first)];
    slot = slot == noMember && i + 1 < shared ? static_cast<std::uint8_t>(i + 1) : shared;
  }
}

const JSONFilter::Member* JSONFilter::find(std::string_view key) const {
  // Every key of a record is looked up here: most are settled by their slot
  // alone, and only keys whose slot several members share are searched.
  const std::uint8_t slot = slots_[slotOf(key)];
  if (slot == noMember) return nullptr;
  if (slot != shared) {
    const Member& member = members[slot - 1];
    return sameKey(member.first, key) ? &member : nullptr;
  }
  for (const Member& member : members) {
    if (sameKey(member.first, key)) return &member;
  }
  return nullptr;
}

JSON filtered(const JSON& value, const JSONFilter& filter) {
  if (const JSON::Array* items = value.arrayValue()) {
    JSON::Array result;
    result.reserve(items->size());
    for (const JSON& item : *items) result.push_back(filtered(item, filter));
    return JSON(std::move(result));
  }
  if (value.kind() == JSON::Kind::string && filter.emptyTexts) return JSON(std::string());
  const JSON::Object* pairs = value.pairs();
  if (pairs == nullptr) return value;
  JSON::Object result;
  for (const auto& [key, member] : *pairs) {
    const JSONFilter::Member* named = filter.find(key);
    if (named == nullptr) continue;
    result.emplace_back(key, named->second != nullptr ? filtered(member, *named->second) : member);
  }
  return JSON(std::move(result));
}

}  // namespace pendrel
