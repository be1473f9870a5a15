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
  enum class Kind : unsigned char { boolean, integer, real, string, array, object, null };

  JSON() noexcept {}
  JSON(std::nullptr_t) {}
  JSON(bool b) : kind_(Kind::boolean) { payload_.boolean = b; }
  JSON(int i) : JSON(static_cast<long long>(i)) {}
  JSON(long i) : JSON(static_cast<long long>(i)) {}
  JSON(long long i) : kind_(Kind::integer) { payload_.integer = i; }
  JSON(double d) : kind_(Kind::real) { payload_.real = d; }
  JSON(std::string s);
  JSON(std::string_view s);
  JSON(const char* s) : JSON(std::string_view(s)) {}
  JSON(Array a);
  JSON(Object o);

  JSON(const JSON& other);
  JSON(JSON&& other) noexcept : kind_(other.kind_), payload_(other.payload_) { other.kind_ = Kind::null; }
  JSON& operator=(const JSON& other);
  JSON& operator=(JSON&& other) noexcept;
  ~JSON() { release(); }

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

  Kind kind() const { return kind_; }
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
  const Array* arrayValue() const;
  const Object* pairs() const;
  const std::string* string() const;
  Array* mutableArray();
  Object* mutablePairs();

  // On an object: replaces the first pair with the key in place, or appends one.
  // On any other kind: no effect.
  void set(std::string_view key, JSON value);
  // On an array: appends. On any other kind: no effect.
  void append(JSON value);

  // Parses one value. Throws EngineError::invalid with Python-json messages and
  // byte offsets. With decimalFloats, non-integer numbers become decimal markers
  // holding their text exactly as written.
  static JSON parse(std::string_view bytes, bool decimalFloats = false);
  // Parses as parse() does, but text that is not JSON gives nothing instead
  // of an exception: the cheap test for logs full of lines that are not JSON.
  static std::optional<JSON> tryParse(std::string_view bytes);
  // Whether parse() would succeed, building nothing.
  static bool isValid(std::string_view bytes);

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
  // Frees what the payload points to; the kind is left for the caller to set.
  void release() noexcept;

  // A kind and one word: numbers and booleans in place, a text or a container
  // behind a pointer (nullptr when it is empty), so that an array element or
  // a member's value takes 16 bytes whatever its kind. Texts are never edited
  // in place, so an empty one needs no room at all.
  Kind kind_ = Kind::null;
  union Payload {
    bool boolean;
    std::int64_t integer = 0;
    double real;
    std::string* string;
    Array* array;
    Object* object;
  } payload_;
};

}  // namespace pendrel
