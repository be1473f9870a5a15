// Collator: locale-aware comparison and search of UTF-8 texts under the root locale.
#pragma once

#include <memory>
#include <string_view>

namespace pendrel::unicode {

// An ICU collator of the root locale, never the process locale: the command
// line, the MCP server and the application must agree on every comparison
// whatever locale each of them runs under. Safe to share between threads.
class Collator {
 public:
  // primary: letters only (case and diacritics ignored); secondary: letters
  // and diacritics (case ignored); tertiary: case too; identical: only equal
  // texts compare equal.
  enum class Strength { primary, secondary, tertiary, identical };

  // With `numeric`, runs of digits compare by their value ("2" before "10").
  explicit Collator(Strength strength, bool numeric = false);
  ~Collator();
  Collator(const Collator&) = delete;
  Collator& operator=(const Collator&) = delete;

  // Negative, zero or positive as `a` sorts before, with or after `b`.
  int compare(std::string_view a, std::string_view b) const;
  bool equal(std::string_view a, std::string_view b) const { return compare(a, b) == 0; }
  // True when some part of `text` compares equal to `pattern` (an empty
  // pattern is contained in every text).
  bool contains(std::string_view text, std::string_view pattern) const;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace pendrel::unicode
