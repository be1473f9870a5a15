// Collator: root-locale ICU collation and collation-aware search.
#include "core/platform/collation.h"

#include <unicode/ucol.h>
#include <unicode/usearch.h>

#include <algorithm>
#include <limits>
#include <stdexcept>
#include <string>

#include "core/platform/unicode.h"

namespace pendrel::unicode {
namespace {

void check(UErrorCode status, const char* what) {
  if (U_FAILURE(status)) throw std::runtime_error(std::string(what) + " failed: " + u_errorName(status));
}

int32_t length(std::string_view text) {
  if (text.size() > static_cast<std::size_t>(std::numeric_limits<int32_t>::max())) {
    throw std::length_error("text too long for collation");
  }
  return static_cast<int32_t>(text.size());
}

UCollationStrength strengthOf(Collator::Strength strength) {
  switch (strength) {
    case Collator::Strength::primary:
      return UCOL_PRIMARY;
    case Collator::Strength::secondary:
      return UCOL_SECONDARY;
    case Collator::Strength::tertiary:
      return UCOL_TERTIARY;
    case Collator::Strength::identical:
      return UCOL_IDENTICAL;
  }
  return UCOL_TERTIARY;
}

int32_t length16(const std::u16string& text) { return static_cast<int32_t>(text.size()); }

struct CloseCollator {
  void operator()(UCollator* collator) const { ucol_close(collator); }
};
struct CloseSearch {
  void operator()(UStringSearch* search) const { usearch_close(search); }
};

}  // namespace

struct Collator::State {
  std::unique_ptr<UCollator, CloseCollator> collator;
};

Collator::Collator(Strength strength, bool numeric) : state_(std::make_unique<State>()) {
  UErrorCode status = U_ZERO_ERROR;
  // "" is the root locale; a null id would take the process default.
  state_->collator.reset(ucol_open("", &status));
  check(status, "opening the root collator");
  ucol_setStrength(state_->collator.get(), strengthOf(strength));
  ucol_setAttribute(state_->collator.get(), UCOL_NUMERIC_COLLATION, numeric ? UCOL_ON : UCOL_OFF, &status);
  check(status, "setting numeric collation");
}

Collator::~Collator() = default;

int Collator::compare(std::string_view a, std::string_view b) const {
  UErrorCode status = U_ZERO_ERROR;
  const UCollationResult result =
      ucol_strcollUTF8(state_->collator.get(), a.data(), length(a), b.data(), length(b), &status);
  check(status, "comparing texts");
  return static_cast<int>(result);
}

bool Collator::contains(std::string_view text, std::string_view pattern) const {
  if (pattern.empty()) return true;
  return TextSearch(*this, pattern).find(SearchText(text)).has_value();
}

SearchText::SearchText(std::string_view text) : text_(isValidUTF8(text) ? std::string(text) : decodeLossy(text)) {
  length(text_);  // refuses a text too long for ICU's 32-bit indexes
  wide_.reserve(text_.size());
  byteOffsets_.reserve(text_.size() + 1);
  for (std::size_t offset = 0; offset < text_.size();) {
    const auto start = static_cast<std::uint32_t>(offset);
    const char32_t scalar = nextScalar(text_, offset);
    if (scalar > 0xFFFF) {
      wide_.push_back(static_cast<char16_t>(0xD7C0 + (scalar >> 10)));
      wide_.push_back(static_cast<char16_t>(0xDC00 | (scalar & 0x3FF)));
      byteOffsets_.push_back(start);
    } else {
      wide_.push_back(static_cast<char16_t>(scalar));
    }
    byteOffsets_.push_back(start);
  }
  byteOffsets_.push_back(static_cast<std::uint32_t>(text_.size()));
}

struct TextSearch::State {
  std::u16string pattern;
  // Declared before the search, which runs on it, so that it closes after.
  std::unique_ptr<UCollator, CloseCollator> collator;
  std::unique_ptr<UStringSearch, CloseSearch> search;
};

TextSearch::TextSearch(const Collator& collator, std::string_view pattern) {
  if (pattern.empty()) return;
  const SearchText prepared(pattern);
  state_ = std::make_unique<State>();
  state_->pattern = prepared.wide_;
  UErrorCode status = U_ZERO_ERROR;
  // A search may adjust the collator it runs on, so each one gets its own copy.
  state_->collator.reset(ucol_clone(collator.state_->collator.get(), &status));
  check(status, "copying the collator");
  // ICU refuses an empty text, so the search opens on a placeholder until find gives it one.
  static constexpr UChar placeholder[] = u" ";
  state_->search.reset(usearch_openFromCollator(state_->pattern.data(), length16(state_->pattern), placeholder, 1,
                                                state_->collator.get(), nullptr, &status));
  check(status, "opening a text search");
}

TextSearch::~TextSearch() = default;
TextSearch::TextSearch(TextSearch&&) noexcept = default;
TextSearch& TextSearch::operator=(TextSearch&&) noexcept = default;

std::optional<TextSearch::Range> TextSearch::find(const SearchText& text, std::size_t from) {
  if (!state_ || text.wide_.empty() || from >= text.text_.size()) return std::nullopt;
  const auto& offsets = text.byteOffsets_;
  // The first UTF-16 index whose scalar starts at or after the byte.
  const auto index = static_cast<int32_t>(
      std::lower_bound(offsets.begin(), offsets.end(), static_cast<std::uint32_t>(from)) - offsets.begin());
  UErrorCode status = U_ZERO_ERROR;
  usearch_setText(state_->search.get(), text.wide_.data(), length16(text.wide_), &status);
  check(status, "setting the searched text");
  const int32_t found = usearch_following(state_->search.get(), index, &status);
  check(status, "searching a text");
  if (found == USEARCH_DONE) return std::nullopt;
  const int32_t matched = usearch_getMatchedLength(state_->search.get());
  return Range{offsets[static_cast<std::size_t>(found)], offsets[static_cast<std::size_t>(found + matched)]};
}

}  // namespace pendrel::unicode
