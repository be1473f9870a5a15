// Decoding: the key conversion, the paths of faults, and the scalar readers.
#include "app/model/core/decoding.h"

#include "core/engine/base/error.h"
#include "core/engine/base/json_events.h"
#include "core/engine/base/text.h"

namespace pendrel::Decoding {
namespace {

char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// Calls emit with each character of the converted key, stopping when it returns false.
template <typename Emit>
bool convert(std::string_view key, Emit emit) {
  const std::size_t first = key.find_first_not_of('_');
  if (first == std::string_view::npos) {
    for (char c : key) if (!emit(c)) return false;
    return true;
  }
  const std::size_t last = key.find_last_not_of('_');
  const std::string_view words = key.substr(first, last - first + 1);
  if (words.find('_') == std::string_view::npos) {
    for (char c : key) if (!emit(c)) return false;
    return true;
  }
  for (char c : key.substr(0, first)) if (!emit(c)) return false;
  bool firstWord = true;
  bool wordStart = true;
  for (char c : words) {
    if (c == '_') {
      if (!wordStart) firstWord = false;
      wordStart = true;
      continue;
    }
    if (!emit(!firstWord && wordStart ? upper(c) : lower(c))) return false;
    wordStart = false;
  }
  for (char c : key.substr(last + 1)) if (!emit(c)) return false;
  return true;
}

// The member's value when it is an object that is not an exact-decimal number.
const JSON::Object* objectPairs(const JSON& json) {
  const JSON::Object* pairs = json.pairs();
  return pairs && !json.decimalText() ? pairs : nullptr;
}

// A number as the parser reads plain numbers: an exact decimal is read back
// from its text; any other value is itself.
std::optional<JSON> exactNumber(const JSON& json) {
  if (const auto written = json.decimalText()) return JSON::parse(*written);
  return std::nullopt;
}

}  // namespace

std::string camelCase(std::string_view key) {
  std::string out;
  out.reserve(key.size());
  convert(key, [&](char c) {
    out.push_back(c);
    return true;
  });
  return out;
}

bool convertsTo(std::string_view key, std::string_view field) {
  // Most keys differ from the field in their first letter, whatever its case.
  if (!key.empty() && !field.empty() && key[0] != '_' && lower(key[0]) != lower(field[0])) return false;
  if (key.find('_') == std::string_view::npos) return key == field;
  std::size_t at = 0;
  return convert(key, [&](char c) { return at < field.size() && field[at++] == c; }) && at == field.size();
}

std::string Where::text() const {
  if (step_ == Step::root) return "the document";
  std::vector<const Where*> steps;
  for (const Where* step = this; step && step->step_ != Step::root; step = step->parent_) steps.push_back(step);
  std::string out;
  for (auto step = steps.rbegin(); step != steps.rend(); ++step) {
    switch ((*step)->step_) {
      case Step::field:
        if (!out.empty()) out += '.';
        out += (*step)->name_;
        break;
      case Step::element:
        out.append(1, '[').append(std::to_string((*step)->index_)).append(1, ']');
        break;
      case Step::key:
        out.append(1, '[').append(pythonRepr((*step)->name_)).append(1, ']');
        break;
      case Step::root: break;
    }
  }
  return out;
}

void Where::fail(std::string_view problem) const { throw DecodingError(text() + " " + std::string(problem)); }

void read(const Value& value, std::string& out) {
  const std::string* text = value.json.string();
  if (!text) value.where.fail("must be a text");
  out = *text;
}

void read(const Value& value, bool& out) {
  const auto flag = value.json.boolValue();
  if (!flag) value.where.fail("must be true or false");
  out = *flag;
}

void read(const Value& value, std::int64_t& out) {
  const auto exact = exactNumber(value.json);
  const auto number = (exact ? *exact : value.json).intValue();
  if (!number) value.where.fail("must be a whole number");
  out = *number;
}

void read(const Value& value, double& out) {
  const auto exact = exactNumber(value.json);
  const JSON& json = exact ? *exact : value.json;
  if (json.kind() != JSON::Kind::integer && json.kind() != JSON::Kind::real) value.where.fail("must be a number");
  out = *json.doubleValue();
}

Fields::Fields(const Value& value) : value_(value), pairs_(objectPairs(value.json)) {
  if (!pairs_) value.where.fail("must be an object");
}

Fields::Fields(const Value& value, std::span<const std::string_view> names)
    : Fields(value) {
  names_ = names;
  table_.assign(names.size(), nullptr);
  std::size_t guess = 0;
  for (const auto& [key, json] : *pairs_) {
    std::size_t index = guess < names.size() && matches(key, names[guess]) ? guess : names.size();
    for (std::size_t k = 0; index == names.size() && k < names.size(); ++k) {
      if (matches(key, names[k])) index = k;
    }
    if (index == names.size()) continue;
    if (!table_[index]) table_[index] = &json;
    guess = index + 1;
  }
}

bool Fields::matches(std::string_view key, std::string_view name) const {
  return value_.keys == Keys::verbatim ? key == name : convertsTo(key, name);
}

const JSON* Fields::scan(std::string_view name) const {
  for (const auto& [key, json] : *pairs_) {
    if (matches(key, name)) return &json;
  }
  return nullptr;
}

const JSON* Fields::member(std::string_view name) const {
  if (names_.empty()) return scan(name);
  std::size_t index = next_ < names_.size() && names_[next_] == name ? next_ : names_.size();
  for (std::size_t k = 0; index == names_.size() && k < names_.size(); ++k) {
    if (names_[k] == name) index = k;
  }
  if (index == names_.size()) return scan(name);
  next_ = index + 1;
  return table_[index];
}

const JSON* Fields::find(std::string_view name) const {
  const JSON* json = member(name);
  return json && !json->isNull() ? json : nullptr;
}

bool Fields::isNull(std::string_view name) const {
  const JSON* json = member(name);
  return json && json->isNull();
}

namespace {

// A parse whose failure is a DecodingError with the parser's message.
template <typename Parse>
JSON parsed(Parse parse) {
  try {
    return parse();
  } catch (const EngineError& error) {
    throw DecodingError(error.message());
  }
}

}  // namespace

JSON parse(std::string_view bytes) {
  return parsed([&] { return JSON::parse(bytes, true); });
}

JSON parse(std::string_view bytes, std::string_view key, JSONEvents& events) {
  return parsed([&] { return parseStreamingMember(bytes, true, key, events); });
}

}  // namespace pendrel::Decoding
