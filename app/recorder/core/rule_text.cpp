// RuleText: composed equality and the collator-based text tests of rules.
#include "app/recorder/core/rule_text.h"

#include "core/platform/unicode.h"

namespace pendrel::RuleText {

std::string composed(std::string_view text) { return unicode::normalized(text, unicode::NormalForm::nfc); }

bool same(std::string_view a, std::string_view b) { return a == b || composed(a) == composed(b); }

bool sameOptional(const std::optional<std::string>& a, const std::optional<std::string>& b) {
  if (!a || !b) return a.has_value() == b.has_value();
  return same(*a, *b);
}

const unicode::Collator& collator() {
  static const unicode::Collator primary(unicode::Collator::Strength::primary);
  return primary;
}

bool contains(std::string_view text, std::string_view keyword) {
  return !keyword.empty() && collator().contains(composed(text), composed(keyword));
}

bool sameWindowName(std::string_view a, std::string_view b) { return collator().equal(composed(a), composed(b)); }

bool sameProfileName(std::string_view a, std::string_view b) {
  return unicode::caseFolded(composed(a)) == unicode::caseFolded(composed(b));
}

}  // namespace pendrel::RuleText
