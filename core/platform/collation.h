// Collator: locale-aware comparison and search of UTF-8 texts under the root locale.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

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
  friend class TextSearch;
  struct State;
  std::unique_ptr<State> state_;
};

// A text made ready once for any number of searches: ICU searches UTF-16, so
// the conversion and the map back to byte offsets are paid once per text,
// not once per pattern.
class SearchText {
 public:
  explicit SearchText(std::string_view text);

  // The text that positions refer to: the given text, with each ill-formed
  // UTF-8 sequence read as U+FFFD.
  const std::string& text() const { return text_; }

 private:
  friend class TextSearch;
  std::string text_;
  std::u16string wide_;
  // The byte offset in text_ of each UTF-16 index, and of the end.
  std::vector<std::uint32_t> byteOffsets_;
};

// A search for one pattern under a collator's strength, prepared once and
// run against many texts. It keeps the last text it searched, so one search
// serves one thread at a time.
class TextSearch {
 public:
  // Byte offsets of an occurrence in SearchText::text().
  struct Range {
    std::size_t begin = 0;
    std::size_t end = 0;
    friend bool operator==(const Range&, const Range&) = default;
  };

  // An empty pattern is found nowhere.
  TextSearch(const Collator& collator, std::string_view pattern);
  ~TextSearch();
  TextSearch(TextSearch&&) noexcept;
  TextSearch& operator=(TextSearch&&) noexcept;

  // The first occurrence that starts at or after byte `from`.
  std::optional<Range> find(const SearchText& text, std::size_t from = 0);

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace pendrel::unicode
