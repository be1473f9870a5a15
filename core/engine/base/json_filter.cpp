// JSONFilter: its members' slots and the projection of a whole value through a filter.
#include "core/engine/base/json_filter.h"

namespace pendrel {

JSONFilter::JSONFilter(std::vector<Member> named, bool texts) : members(std::move(named)), emptyTexts(texts) {
  for (std::size_t i = 0; i < members.size(); ++i) {
    std::uint8_t& slot = slots_[slotOf(members[i].first)];
    slot = slot == noMember && i + 1 < shared ? static_cast<std::uint8_t>(i + 1) : shared;
  }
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
