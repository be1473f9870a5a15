// The JSON value: constructors, accessors, in-place edits and structural equality.
#include "core/engine/base/json.h"

#include <algorithm>
#include <cmath>

#include "core/engine/base/ordered.h"

namespace pendrel {

const std::string JSON::decimalKey{"\0decimal", 8};
const std::string JSON::writtenKey{"\0written", 8};

// An array element or a member's value takes this much in place, whatever its kind.
static_assert(sizeof(JSON) == 16);

namespace {

// What an empty text or container points to when it is read.
const std::string emptyString;
const JSON::Array emptyArray;
const JSON::Object emptyObject;

}  // namespace

JSON::JSON(std::string s) : kind_(Kind::string) {
  payload_.string = s.empty() ? nullptr : new std::string(std::move(s));
}

JSON::JSON(std::string_view s) : kind_(Kind::string) {
  payload_.string = s.empty() ? nullptr : new std::string(s);
}

JSON::JSON(Array a) : kind_(Kind::array) { payload_.array = a.empty() ? nullptr : new Array(std::move(a)); }

JSON::JSON(Object o) : kind_(Kind::object) { payload_.object = o.empty() ? nullptr : new Object(std::move(o)); }

JSON::JSON(const JSON& other) : kind_(other.kind_), payload_(other.payload_) {
  switch (kind_) {
    case Kind::string:
      if (other.payload_.string) payload_.string = new std::string(*other.payload_.string);
      break;
    case Kind::array:
      if (other.payload_.array) payload_.array = new Array(*other.payload_.array);
      break;
    case Kind::object:
      if (other.payload_.object) payload_.object = new Object(*other.payload_.object);
      break;
    default: break;
  }
}

JSON& JSON::operator=(const JSON& other) {
  if (this != &other) *this = JSON(other);
  return *this;
}

// The other value may lie inside this one: it is taken out before this one is freed.
JSON& JSON::operator=(JSON&& other) noexcept {
  if (this == &other) return *this;
  const Kind kind = other.kind_;
  const Payload payload = other.payload_;
  other.kind_ = Kind::null;
  release();
  kind_ = kind;
  payload_ = payload;
  return *this;
}

void JSON::release() noexcept {
  switch (kind_) {
    case Kind::string: delete payload_.string; break;
    case Kind::array: delete payload_.array; break;
    case Kind::object: delete payload_.object; break;
    default: break;
  }
}

const JSON::Array* JSON::arrayValue() const {
  if (kind_ != Kind::array) return nullptr;
  return payload_.array ? payload_.array : &emptyArray;
}

const JSON::Object* JSON::pairs() const {
  if (kind_ != Kind::object) return nullptr;
  return payload_.object ? payload_.object : &emptyObject;
}

const std::string* JSON::string() const {
  if (kind_ != Kind::string) return nullptr;
  return payload_.string ? payload_.string : &emptyString;
}

JSON::Array* JSON::mutableArray() {
  if (kind_ != Kind::array) return nullptr;
  if (!payload_.array) payload_.array = new Array();
  return payload_.array;
}

JSON::Object* JSON::mutablePairs() {
  if (kind_ != Kind::object) return nullptr;
  if (!payload_.object) payload_.object = new Object();
  return payload_.object;
}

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
  if (kind_ == Kind::boolean) return payload_.boolean;
  return std::nullopt;
}

std::optional<std::int64_t> JSON::intValue() const {
  if (kind_ == Kind::integer) return payload_.integer;
  if (kind_ == Kind::real) {
    const double d = payload_.real;
    // Beyond 9e15 a double no longer stands for one integer a caller typed.
    if (std::isfinite(d) && std::trunc(d) == d && std::fabs(d) < 9e15) return static_cast<std::int64_t>(d);
  }
  return std::nullopt;
}

std::optional<double> JSON::doubleValue() const {
  if (kind_ == Kind::integer) return static_cast<double>(payload_.integer);
  if (kind_ == Kind::real) return payload_.real;
  return std::nullopt;
}

bool JSON::isTruthy() const {
  switch (kind_) {
    case Kind::null: return false;
    case Kind::boolean: return payload_.boolean;
    case Kind::integer: return payload_.integer != 0;
    // NaN compares unequal to zero, so it is true.
    case Kind::real: return payload_.real != 0;
    case Kind::string: return !string()->empty();
    case Kind::array: return !arrayValue()->empty();
    case Kind::object: return !pairs()->empty();
  }
  return false;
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
    case JSON::Kind::null: return true;
    case JSON::Kind::boolean: return a.payload_.boolean == b.payload_.boolean;
    case JSON::Kind::integer: return a.payload_.integer == b.payload_.integer;
    // Compared as doubles so that NaN equals nothing, itself included.
    case JSON::Kind::real: return a.payload_.real == b.payload_.real;
    case JSON::Kind::string: return *a.string() == *b.string();
    case JSON::Kind::array: return *a.arrayValue() == *b.arrayValue();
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
  }
  return false;
}

}  // namespace pendrel
