// JSONTape: reading the values of a tape, and building the tree a value stands for.
#include "core/engine/base/json_tape.h"

#include <unordered_map>

namespace pendrel {

namespace {

// The room a tape keeps between documents: a huge line's gives way to the usual ones.
constexpr std::size_t keptNodes = std::size_t{1} << 16;
constexpr std::size_t keptText = std::size_t{1} << 20;
// An object with keys that may repeat and this many pairs has its keys indexed while its tree is built.
constexpr std::size_t indexedPairs = 32;

// A number or literal as the tree holds it, which has no room to free.
JSON scalar(const JSONNode& node) {
  switch (node.kind) {
    case JSON::Kind::boolean: return JSON(node.boolean);
    case JSON::Kind::integer: return JSON(static_cast<long long>(node.integer));
    case JSON::Kind::real: return JSON(node.real);
    default: return JSON();
  }
}

bool isContainer(JSON::Kind kind) { return kind == JSON::Kind::array || kind == JSON::Kind::object; }

bool isNumber(JSON::Kind kind) { return kind == JSON::Kind::integer || kind == JSON::Kind::real; }

}  // namespace

const JSONNode JSONView::nullNode{};

JSONView JSONView::emptyObject() {
  static const JSONNode empty = [] {
    JSONNode node;
    node.kind = JSON::Kind::object;
    node.span = 1;
    return node;
  }();
  return JSONView(&empty);
}

bool JSONView::contains(std::string_view key) const {
  if (kind() != JSON::Kind::object) return false;
  const JSONNode* name = node_ + 1;
  for (std::size_t pair = 0; pair < node_->size; ++pair) {
    if (sameKey(*name, key)) return true;
    name += 1 + next(name[1]);
  }
  return false;
}

std::optional<std::int64_t> JSONView::intValue() const { return scalar(*node_).intValue(); }

std::optional<double> JSONView::doubleValue() const { return scalar(*node_).doubleValue(); }

bool JSONView::isTruthy() const {
  if (kind() == JSON::Kind::string || isContainer(kind())) return node_->size != 0;
  return scalar(*node_).isTruthy();
}

bool JSONView::empty() const { return !isContainer(kind()) || node_->size == 0; }

JSONView::Elements JSONView::elements() const {
  if (kind() != JSON::Kind::array) return Elements(node_, node_);
  return Elements(node_ + 1, node_ + node_->span);
}

JSON JSONView::json() const {
  switch (kind()) {
    case JSON::Kind::string: return JSON(*string());
    case JSON::Kind::array: {
      JSON::Array items;
      items.reserve(node_->size);
      for (const JSONView item : elements()) items.push_back(item.json());
      return JSON(std::move(items));
    }
    case JSON::Kind::object: {
      JSON::Object pairs;
      pairs.reserve(node_->size);
      // A repeated key keeps its first place and takes its last value. The
      // places of a large object's keys are indexed, so that one of many
      // thousands of keys does not take quadratic time.
      std::unordered_map<std::string_view, std::size_t> places;
      const auto placeOf = [&](std::string_view key) -> JSON::Pair* {
        if (places.empty() && pairs.size() < indexedPairs) {
          for (JSON::Pair& pair : pairs) {
            if (pair.first == key) return &pair;
          }
          return nullptr;
        }
        for (std::size_t at = places.size(); at < pairs.size(); ++at) places.emplace(pairs[at].first, at);
        const auto found = places.find(key);
        return found != places.end() ? &pairs[found->second] : nullptr;
      };
      const JSONNode* name = node_ + 1;
      for (std::size_t pair = 0; pair < node_->size; ++pair) {
        const std::string_view key(name->text, name->size);
        const JSONView value(name + 1);
        name += 1 + next(name[1]);
        if (JSON::Pair* earlier = node_->repeats ? placeOf(key) : nullptr) {
          earlier->second = value.json();
        } else {
          pairs.emplace_back(std::string(key), value.json());
        }
      }
      return JSON(std::move(pairs));
    }
    default: return scalar(*node_);
  }
}

bool JSONView::firstOfKey(const JSONNode* name) const {
  if (!node_->repeats) return true;
  const std::string_view key(name->text, name->size);
  for (const JSONNode* earlier = node_ + 1; earlier != name; earlier += 1 + next(earlier[1])) {
    if (sameKey(*earlier, key)) return false;
  }
  return true;
}

bool JSONView::equals(JSONView other) const {
  // A written value equals the tree its text parses to; a large object's
  // repeated keys are best found through the index its tree is built with.
  const auto tree = [](JSONView value) {
    if (value.kind() != JSON::Kind::object || value.node_->size == 0) return false;
    return value.node_->size > indexedPairs || sameKey(value.node_[1], JSON::writtenKey);
  };
  if (tree(*this) || tree(other)) return json() == other.json();
  const JSONNode& a = *node_;
  const JSONNode& b = *other.node_;
  if (a.kind != b.kind) return isNumber(a.kind) && isNumber(b.kind) && *doubleValue() == *other.doubleValue();
  switch (a.kind) {
    case JSON::Kind::null: return true;
    case JSON::Kind::boolean: return a.boolean == b.boolean;
    case JSON::Kind::integer: return a.integer == b.integer;
    // Compared as doubles so that NaN equals nothing, itself included.
    case JSON::Kind::real: return a.real == b.real;
    case JSON::Kind::string: return *string() == *other.string();
    case JSON::Kind::array: {
      if (a.size != b.size) return false;
      const Elements right = other.elements();
      auto match = right.begin();
      for (const JSONView item : elements()) {
        if (!item.equals(*match++)) return false;
      }
      return true;
    }
    case JSON::Kind::object: {
      // The trees' pairs: each key once, where it first stands, with its last value.
      const auto keys = [](JSONView value) {
        std::size_t count = 0;
        const JSONNode* name = value.node_ + 1;
        for (std::size_t pair = 0; pair < value.node_->size; ++pair, name += 1 + next(name[1])) {
          count += value.firstOfKey(name) ? 1 : 0;
        }
        return count;
      };
      if (keys(*this) != keys(other)) return false;
      const JSONNode* name = node_ + 1;
      for (std::size_t pair = 0; pair < a.size; ++pair, name += 1 + next(name[1])) {
        if (!firstOfKey(name)) continue;
        const std::string_view key(name->text, name->size);
        const JSONNode* match = other.find(key);
        if (match == nullptr || !JSONView(find(key)).equals(JSONView(match))) return false;
      }
      return true;
    }
  }
  return false;
}

void JSONCopy::assign(JSONView value) {
  nodes_.assign(value.node_, value.node_ + JSONView::next(*value.node_));
  std::size_t length = 0;
  for (const JSONNode& node : nodes_) length += node.kind == JSON::Kind::string ? node.size : 0;
  texts_.clear();
  // Held whole before the first text goes in, so that none moves.
  texts_.reserve(length);
  for (JSONNode& node : nodes_) {
    if (node.kind != JSON::Kind::string) continue;
    const std::size_t at = texts_.size();
    texts_.append(std::string_view(node.text, node.size));
    node.text = texts_.data() + at;
  }
}

void JSONTape::reset() {
  nodes_.clear();
  decoded_.clear();
  if (nodes_.capacity() > keptNodes) std::vector<JSONNode>().swap(nodes_);
  if (decoded_.capacity() > keptText) std::string().swap(decoded_);
}

}  // namespace pendrel
