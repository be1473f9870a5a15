// RuleText: the text tests that rule matching and the recorder's values share.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/platform/collation.h"

// Canonically equivalent texts count as equal everywhere in the recorder:
// values compare and hash their composed (NFC) forms and keep the original
// text for everything they write out.
namespace pendrel::RuleText {

// The composed (NFC) form.
std::string composed(std::string_view text);
// Equal once composed.
bool same(std::string_view a, std::string_view b);
bool sameOptional(const std::optional<std::string>& a, const std::optional<std::string>& b);

// The collator of every "contains" test: the root locale at primary
// strength, so case and diacritics are ignored the same way whatever
// locale the app or the core runs under.
const unicode::Collator& collator();
// True when `keyword` occurs in `text` under collator(); an empty keyword
// is never found.
bool contains(std::string_view text, std::string_view keyword);
// Browser window names: equal when case and diacritics are ignored.
bool sameWindowName(std::string_view a, std::string_view b);
// Chrome profile names: equal when only case is ignored.
bool sameProfileName(std::string_view a, std::string_view b);

}  // namespace pendrel::RuleText
