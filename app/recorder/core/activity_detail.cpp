// ActivityDetail: place, JSON form, equality and hash.
#include "app/recorder/core/activity_detail.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "app/recorder/core/rule_text.h"
#include "core/platform/unicode.h"

namespace pendrel {
namespace {

bool isDecoration(std::string_view character) { return character == " " || character == "•" || character == "*"; }

}  // namespace

std::string ActivityDetail::place() const {
  if (!address.empty()) return address;
  const std::vector<std::string_view> characters = unicode::graphemes(title);
  auto rest = characters.cbegin();
  while (true) {
    rest = std::find_if_not(rest, characters.cend(), isDecoration);
    if (rest == characters.cend() || *rest != "(") break;
    const auto close = std::find(rest + 1, characters.cend(), std::string_view(")"));
    if (close == characters.cend() || !std::all_of(rest + 1, close, unicode::isNumberCharacter)) break;
    rest = close + 1;
  }
  if (rest == characters.cend()) return {};
  // The characters are consecutive views into the title, so what is left is its tail.
  return title.substr(static_cast<std::size_t>(rest->data() - title.data()));
}

JSON ActivityDetail::toJSON() const { return JSON::object({{"title", title}, {"address", address}}); }

bool operator==(const ActivityDetail& a, const ActivityDetail& b) {
  return RuleText::same(a.title, b.title) && RuleText::same(a.address, b.address);
}

}  // namespace pendrel

std::size_t std::hash<pendrel::ActivityDetail>::operator()(const pendrel::ActivityDetail& detail) const {
  const std::hash<std::string> text;
  const std::size_t title = text(pendrel::RuleText::composed(detail.title));
  return title ^ (text(pendrel::RuleText::composed(detail.address)) + 0x9e3779b97f4a7c15ULL + (title << 6) + (title >> 2));
}
