// JSON: the ordered JSON value, its lenient byte parser and its one printed text form.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "core/engine/base/shared_text.h"

namespace pendrel {

// An ordered JSON value. Objects are lists of pairs that keep insertion order
// (the printer writes them in that order); lookups take the first matching key.
// Integers and doubles stay distinct through parse and print.
class JSON {
 public:
  using Array = std::vector<JSON>;
  using Pair = std::pair<std::string, JSON>;
  using Object = std::vector<Pair>;
  enum class Kind { boolean, integer, real, string, array, object, null };

  JSON() = default;
  JSON(std::nullptr_t) {}
  JSON(bool b) : value_(b) {}
  JSON(int i) : value_(static_cast<std::int64_t>(i)) {}
  JSON(long i) : value_(static_cast<std::int64_t>(i)) {}
  JSON(long long i) : value_(static_cast<std::int64_t>(i)) {}
  JSON(double d) : value_(d) {}
  JSON(std::string s) : value_(std::move(s)) {}
  JSON(std::string_view s) : value_(std::string(s)) {}
  JSON(const char* s) : value_(std::string(s)) {}
  JSON(Array a) : value_(std::move(a)) {}
  JSON(Object o) : value_(std::move(o)) {}

  // {"a": 1, "b": 2} in insertion order.
  static JSON object(std::initializer_list<Pair> pairs = {}) { return JSON(Object(pairs)); }
  static JSON array(std::initializer_list<JSON> items = {}) { return JSON(Array(items)); }
  // A string, or null when absent.
  static JSON optional(const std::optional<std::string>& text);
  static JSON optional(const SharedText& text);
  // An integer, or null when absent.
  static JSON optional(const std::optional<std::int64_t>& number);
  static JSON strings(const std::vector<std::string>& texts);

  // The exact-decimal marker: an object whose one pair has this key (U+0000
  // followed by "decimal") and the number's exact text as its string value.
  static const std::string decimalKey;
  static JSON decimal(std::string text);
  std::optional<std::string> decimalText() const;

  // A value already written as compact text (by JSONText), which every
  // printer lays out as it would the tree the text stands for: a document of
  // hundreds of thousands of objects costs its text and no tree. It reads as
  // an object whose one pair has this key (U+0000 followed by "written") and
  // the text as its string value; a reader of its members parses the text.
  // It equals the tree it stands for. Members of that tree given beside the
  // text follow its pair, for callers that look keys up without parsing;
  // printers and equality read the text alone, so a written value is not
  // edited.
  static const std::string writtenKey;
  static JSON written(std::string compact, Object members = {});
  // The text of a written value, else nullptr.
  const std::string* writtenText() const;

  Kind kind() const { return static_cast<Kind>(value_.index()); }
  bool isNull() const { return kind() == Kind::null; }

  // The value of the first pair with the key; null for a non-object or a missing key.
  const JSON& operator[](std::string_view key) const;
  std::optional<std::string> stringValue() const;
  std::optional<bool> boolValue() const;
  // Integers, and integral doubles of magnitude below 9e15.
  std::optional<std::int64_t> intValue() const;
  std::optional<double> doubleValue() const;
  // The truth value: a bool is itself; a number is true unless zero (NaN is
  // true); a string, array or object is true unless empty; null is false.
  bool isTruthy() const;
  // The elements or pairs, or nullptr for another kind.
  const Array* arrayValue() const { return std::get_if<Array>(&value_); }
  const Object* pairs() const { return std::get_if<Object>(&value_); }
  const std::string* string() const { return std::get_if<std::string>(&value_); }
  Array* mutableArray() { return std::get_if<Array>(&value_); }
  Object* mutablePairs() { return std::get_if<Object>(&value_); }

  // On an object: replaces the first pair with the key in place, or appends one.
  // On any other kind: no effect.
  void set(std::string_view key, JSON value);
  // On an array: appends. On any other kind: no effect.
  void append(JSON value);

  // Parses one value. Throws EngineError::invalid with Python-json messages and
  // byte offsets. With decimalFloats, non-integer numbers become decimal markers
  // holding their text exactly as written.
  static JSON parse(std::string_view bytes, bool decimalFloats = false);

  // The system's one JSON text: ", " and ": " separators on one line, or a line
  // break and indent × level spaces before each item when indenting.
  std::string pythonText(std::optional<int> indent = 2, bool ensureASCII = false) const;
  // The same text with no white space between items, non-ASCII as it is: the
  // form of JSON stored inside ledger columns.
  std::string compactText() const&;
  // The same; a written value gives up its text rather than copy it.
  std::string compactText() &&;
  // Shortest round-trip digits, Python's layout, "NaN", "Infinity", "-Infinity".
  static std::string pythonFloat(double value);

  // Structural equality: int equals double of equal value, object key order is
  // ignored, NaN equals nothing, a bool is never a number.
  friend bool operator==(const JSON& a, const JSON& b);

 private:
  // Alternative order matches Kind.
  std::variant<bool, std::int64_t, double, std::string, Array, Object, std::monostate> value_{
      std::monostate{}};
};

}  // namespace pendrel
