// JSONFilter: member lookup and the projection of a whole value through a filter.
#include "core/engine/base/json_filter.h"

namespace pendrel {

const JSONFilter::Member* JSONFilter::find(std::string_view key) const {
  // Every key of a record is looked up here: names are told apart by their
  // length and first byte before their bytes are compared.
  for (const Member& member : members) {
    if (member.first.size() == key.size() && (key.empty() || member.first[0] == key[0]) && member.first == key) {
      return &member;
    }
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
