// The JSON value: constructors, accessors, in-place edits and structural equality.
#include "core/engine/base/json.h"

#include <algorithm>
#include <cmath>
#include <type_traits>

#include "core/engine/base/ordered.h"

namespace pendrel {

const std::string JSON::decimalKey{"\0decimal", 8};
const std::string JSON::writtenKey{"\0written", 8};

JSON JSON::optional(const std::optional<std::string>& text) {
  return text ? JSON(*text) : JSON();
}

JSON JSON::optional(const SharedText& text) {
  return text ? JSON(*text) : JSON();
}

JSON JSON::optional(const std::optional<std::int64_t>& number) {
  return number ? JSON(static_cast<long long>(*number)) : JSON();
}

JSON JSON::strings(const std::vector<std::string>& texts) {
  return JSON(Array(texts.begin(), texts.end()));
}

JSON JSON::decimal(std::string text) { return object({{decimalKey, JSON(std::move(text))}}); }

std::optional<std::string> JSON::decimalText() const {
  const Object* members = pairs();
  if (!members || members->size() != 1 || members->front().first != decimalKey) return std::nullopt;
  return members->front().second.stringValue();
}

// Built in place: a pair from an initialiser list would copy the text.
JSON JSON::written(std::string compact, Object members) {
  members.emplace(members.begin(), writtenKey, JSON(std::move(compact)));
  return JSON(std::move(members));
}

const std::string* JSON::writtenText() const {
  const Object* members = pairs();
  if (!members || members->empty() || members->front().first != writtenKey) return nullptr;
  return members->front().second.string();
}

const JSON& JSON::operator[](std::string_view key) const {
  static const JSON absent;
  if (const Object* members = pairs()) {
    for (const auto& [name, value] : *members) {
      if (name == key) return value;
    }
  }
  return absent;
}

std::optional<std::string> JSON::stringValue() const {
  if (const std::string* s = string()) return *s;
  return std::nullopt;
}

std::optional<bool> JSON::boolValue() const {
  if (const bool* b = std::get_if<bool>(&value_)) return *b;
  return std::nullopt;
}

std::optional<std::int64_t> JSON::intValue() const {
  if (const std::int64_t* i = std::get_if<std::int64_t>(&value_)) return *i;
  if (const double* d = std::get_if<double>(&value_)) {
    // Beyond 9e15 a double no longer stands for one integer a caller typed.
    if (std::isfinite(*d) && std::trunc(*d) == *d && std::fabs(*d) < 9e15) {
      return static_cast<std::int64_t>(*d);
    }
  }
  return std::nullopt;
}

std::optional<double> JSON::doubleValue() const {
  if (const std::int64_t* i = std::get_if<std::int64_t>(&value_)) return static_cast<double>(*i);
  if (const double* d = std::get_if<double>(&value_)) return *d;
  return std::nullopt;
}

bool JSON::isTruthy() const {
  return std::visit(
      [](const auto& v) -> bool {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, std::monostate>) return false;
        else if constexpr (std::is_same_v<T, bool>) return v;
        // NaN compares unequal to zero, so it is true.
        else if constexpr (std::is_arithmetic_v<T>) return v != 0;
        else return !v.empty();
      },
      value_);
}

void JSON::set(std::string_view key, JSON value) {
  if (Object* members = mutablePairs()) upsert(*members, key, std::move(value));
}

void JSON::append(JSON value) {
  if (Array* items = mutableArray()) items->push_back(std::move(value));
}

bool operator==(const JSON& a, const JSON& b) {
  const std::string* writtenA = a.writtenText();
  const std::string* writtenB = b.writtenText();
  if (writtenA || writtenB) {
    return (writtenA ? JSON::parse(*writtenA) : a) == (writtenB ? JSON::parse(*writtenB) : b);
  }
  const auto numeric = [](const JSON& v) {
    return v.kind() == JSON::Kind::integer || v.kind() == JSON::Kind::real;
  };
  if (a.kind() != b.kind()) {
    if (numeric(a) && numeric(b)) return *a.doubleValue() == *b.doubleValue();
    return false;
  }
  switch (a.kind()) {
    case JSON::Kind::real:
      // Compared as doubles so that NaN equals nothing, itself included.
      return std::get<double>(a.value_) == std::get<double>(b.value_);
    case JSON::Kind::object: {
      const JSON::Object& left = *a.pairs();
      const JSON::Object& right = *b.pairs();
      if (left.size() != right.size()) return false;
      for (const JSON::Pair& pair : left) {
        const auto match = std::find_if(right.begin(), right.end(),
                                        [&](const JSON::Pair& p) { return p.first == pair.first; });
        if (match == right.end() || !(pair.second == match->second)) return false;
      }
      return true;
    }
    default:
      return a.value_ == b.value_;
  }
}

}  // namespace pendrel
