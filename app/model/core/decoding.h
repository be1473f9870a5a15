// Decoding: strict reading of the grammar's JSON documents into the app's records.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "core/engine/base/json.h"

namespace pendrel {

// A document that does not fit its record: a required key missing or null, a
// value of the wrong type, a malformed text. Its message names the first
// faulty place, as a path of record fields, list indexes and map keys.
class DecodingError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class JSONEvents;

namespace Decoding {

// How a document spells the keys of its records.
enum class Keys {
  // "end_exclusive" matches the field endExclusive.
  snakeCase,
  // A key matches only the field of exactly its name.
  verbatim,
};

// The field a document key stands for under snake-case conversion: the
// underscore-separated words after the first are capitalised (the rest of a
// word lower-cased, the first word lower-cased whole) and joined; leading and
// trailing underscores stay; a key with no inner underscore stays as it is.
std::string camelCase(std::string_view key);
// Whether camelCase(key) == field, without building the text.
bool convertsTo(std::string_view key, std::string_view field);

// Where a value sits, rendered only when something there fails. Each step
// points at its parent, which must outlive it (a caller's stack frame).
class Where {
 public:
  Where() = default;
  Where field(std::string_view name) const { return {this, name, 0, Step::field}; }
  Where element(std::size_t index) const { return {this, {}, index, Step::element}; }
  Where key(std::string_view key) const { return {this, key, 0, Step::key}; }
  // "activity[2].summary.agents["codex"]", or "the document" at the root.
  std::string text() const;
  [[noreturn]] void fail(std::string_view problem) const;

 private:
  enum class Step { root, field, element, key };
  Where(const Where* parent, std::string_view name, std::size_t index, Step step)
      : parent_(parent), name_(name), index_(index), step_(step) {}
  const Where* parent_ = nullptr;
  std::string_view name_;
  std::size_t index_ = 0;
  Step step_ = Step::root;
};

// One value of the document being read.
struct Value {
  const JSON& json;
  const Where& where;
  Keys keys;
};

// The scalar readers: each fails unless the value has its type.
void read(const Value& value, std::string& out);
void read(const Value& value, bool& out);
// Whole numbers, and numbers with a zero fraction as JSON::intValue takes them.
void read(const Value& value, std::int64_t& out);
void read(const Value& value, double& out);

// An object whose members are read as the fields of one record.
class Fields {
 public:
  // Fails unless the value is an object.
  explicit Fields(const Value& value);
  // The same, with the members matched once against the names of the fields
  // the record reads, for records read by the thousand. Members usually stand
  // in the order of the names, so most keys are compared with one name only.
  // The names must outlive the Fields; a name not among them is looked up as
  // the plain constructor does.
  Fields(const Value& value, std::span<const std::string_view> names);

  // A required field: present, not null, of its type.
  template <typename T>
  T required(std::string_view name) const {
    const JSON* json = find(name);
    const Where where = value_.where.field(name);
    if (!json) where.fail(isNull(name) ? "is null" : "is missing");
    T out{};
    read(Value{*json, where, value_.keys}, out);
    return out;
  }
  // An optional field: missing or null gives nothing; present, it must have its type.
  template <typename T>
  std::optional<T> optional(std::string_view name) const {
    const JSON* json = find(name);
    if (!json) return std::nullopt;
    const Where where = value_.where.field(name);
    T out{};
    read(Value{*json, where, value_.keys}, out);
    return out;
  }

 private:
  // The first member that stands for the field and is not null.
  const JSON* find(std::string_view name) const;
  bool isNull(std::string_view name) const;
  const JSON* member(std::string_view name) const;
  const JSON* scan(std::string_view name) const;
  bool matches(std::string_view key, std::string_view name) const;

  Value value_;
  const JSON::Object* pairs_;
  // With names: the first member that stands for each name, and where the next look-up likely is.
  std::span<const std::string_view> names_;
  std::vector<const JSON*> table_;
  mutable std::size_t next_ = 0;
};

template <typename T>
void read(const Value& value, std::vector<T>& out) {
  const JSON::Array* items = value.json.arrayValue();
  if (!items) value.where.fail("must be a list");
  out.clear();
  out.reserve(items->size());
  for (std::size_t i = 0; i < items->size(); ++i) {
    const Where where = value.where.element(i);
    read(Value{(*items)[i], where, value.keys}, out.emplace_back());
  }
}

// A map's keys are data and are kept exactly as written; a repeated key keeps its first value.
template <typename T>
void read(const Value& value, std::map<std::string, T, std::less<>>& out) {
  const JSON::Object* pairs = value.json.pairs();
  if (!pairs || value.json.decimalText()) value.where.fail("must be an object");
  out.clear();
  for (const auto& [key, json] : *pairs) {
    const Where where = value.where.key(key);
    T item{};
    read(Value{json, where, value.keys}, item);
    out.try_emplace(key, std::move(item));
  }
}

// Parses a whole document, keeping non-integral numbers exactly as written.
// Text that is not JSON throws DecodingError with the parser's message.
JSON parse(std::string_view bytes);
// The same, with the top-level object's member `key` read out to events
// instead of built (it stands as null), as parseStreamingMember does.
JSON parse(std::string_view bytes, std::string_view key, JSONEvents& events);

// The document read as a T.
template <typename T>
T decode(std::string_view bytes, Keys keys) {
  const JSON json = parse(bytes);
  const Where root;
  T out{};
  read(Value{json, root, keys}, out);
  return out;
}

}  // namespace Decoding
}  // namespace pendrel
