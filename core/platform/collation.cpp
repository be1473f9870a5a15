// Collator: root-locale ICU collation and collation-aware search.
#include "core/platform/collation.h"

#include <unicode/ucol.h>
#include <unicode/unistr.h>
#include <unicode/usearch.h>

#include <limits>
#include <stdexcept>
#include <string>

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

icu::UnicodeString utf16(std::string_view text) {
  return icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), length(text)));
}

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
  if (text.empty()) return false;
  const icu::UnicodeString wide = utf16(text);
  const icu::UnicodeString wanted = utf16(pattern);
  UErrorCode status = U_ZERO_ERROR;
  // A search may adjust the collator it runs on, so each one gets its own copy.
  std::unique_ptr<UCollator, CloseCollator> copy(ucol_clone(state_->collator.get(), &status));
  check(status, "copying the collator");
  std::unique_ptr<UStringSearch, CloseSearch> search(usearch_openFromCollator(
      wanted.getBuffer(), wanted.length(), wide.getBuffer(), wide.length(), copy.get(), nullptr, &status));
  check(status, "opening a text search");
  const int32_t found = usearch_first(search.get(), &status);
  check(status, "searching a text");
  return found != USEARCH_DONE;
}

}  // namespace pendrel::unicode
