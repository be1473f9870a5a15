// JSONTape: one document parsed into a flat run of values that view its text, the room reused from document to document.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/engine/base/json.h"
#include "core/engine/base/json_filter.h"

namespace pendrel {

// One value on a tape. A container is followed by its values (an object's as
// key, value, key, value...), so that `span` values on from it starts the
// next one; a text points into the document or into the tape's own decoded
// texts. Sixteen bytes, as a tree's value: a tape takes no more room than
// the tree it stands for.
struct JSONNode {
  JSON::Kind kind : 8 = JSON::Kind::null;
  // An object whose keys may repeat: its lookups go on to the last match.
  bool repeats : 1 = false;
  // A text's length; a container's number of elements or pairs.
  std::size_t size : 48 = 0;
  union {
    bool boolean;
    std::int64_t integer = 0;
    double real;
    const char* text;
    // The values this one takes up, itself included.
    std::size_t span;
  };
};
static_assert(sizeof(JSONNode) == 16);

// A value on a tape, read as its JSON would be: valid until the tape parses
// another document, and as long as the document's bytes.
class JSONView {
 public:
  JSONView() = default;

  JSON::Kind kind() const { return node_->kind; }
  bool isNull() const { return kind() == JSON::Kind::null; }
  // The value of the pair with the key (of its last pair, as the whole parse
  // keeps a repeated key's last value); null for a non-object or a missing key.
  // Inlined wherever it is called, so that a key the caller spells out is
  // compared as a constant and not by a call to memcmp.
  __attribute__((always_inline)) JSONView operator[](std::string_view key) const {
    const JSONNode* found = find(key);
    return found != nullptr ? JSONView(found) : JSONView();
  }
  bool contains(std::string_view key) const;
  std::optional<std::string_view> string() const {
    if (kind() != JSON::Kind::string) return std::nullopt;
    return std::string_view(node_->text, node_->size);
  }
  std::optional<bool> boolValue() const {
    if (kind() != JSON::Kind::boolean) return std::nullopt;
    return node_->boolean;
  }
  // As JSON's intValue and doubleValue.
  std::optional<std::int64_t> intValue() const;
  std::optional<double> doubleValue() const;
  // As JSON's isTruthy.
  bool isTruthy() const;
  // Whether an array or object holds nothing; true for another kind.
  bool empty() const;

  // The elements of an array in order; none for another kind.
  class Elements {
   public:
    class Iterator {
     public:
      using iterator_category = std::forward_iterator_tag;
      using value_type = JSONView;
      using difference_type = std::ptrdiff_t;
      using pointer = void;
      using reference = JSONView;

      Iterator() = default;
      explicit Iterator(const JSONNode* node) : node_(node) {}
      JSONView operator*() const { return JSONView(node_); }
      Iterator& operator++() {
        node_ += next(*node_);
        return *this;
      }
      Iterator operator++(int) {
        Iterator before = *this;
        ++*this;
        return before;
      }
      bool operator==(const Iterator&) const = default;

     private:
      const JSONNode* node_ = nullptr;
    };
    Iterator begin() const { return Iterator(first_); }
    Iterator end() const { return Iterator(end_); }

   private:
    friend class JSONView;
    Elements(const JSONNode* first, const JSONNode* end) : first_(first), end_(end) {}
    const JSONNode* first_;
    const JSONNode* end_;
  };
  Elements elements() const;

  // The value as a tree: as JSON::parse builds it without a filter, and as
  // filtered() cuts that down with one.
  JSON json() const;
  // Whether the trees the two stand for are equal (JSON's ==, which it
  // answers and throws as), mostly without building them.
  bool equals(JSONView other) const;

  // The empty object, for callers that read a missing object as one.
  static JSONView emptyObject();

 private:
  friend class JSONTape;
  friend class JSONCopy;
  explicit JSONView(const JSONNode* node) : node_(node) {}
  // The value of the key's last pair, or nullptr when it has none or this is no object.
  __attribute__((always_inline)) const JSONNode* find(std::string_view key) const {
    if (kind() != JSON::Kind::object) return nullptr;
    const JSONNode* found = nullptr;
    // The pairs end where the object's values do: no count of them is kept.
    const JSONNode* const end = node_ + node_->span;
    for (const JSONNode* name = node_ + 1; name != end;) {
      const JSONNode* value = name + 1;
      if (sameKey(*name, key)) {
        found = value;
        if (!node_->repeats) break;
      }
      name = value + next(*value);
    }
    return found;
  }
  // Whether an object's pair is the first with its key, as its tree keeps it.
  bool firstOfKey(const JSONNode* name) const;
  __attribute__((always_inline)) static bool sameKey(const JSONNode& name, std::string_view key) {
    return name.size == key.size() && sameKeyBytes(name.text, key.data(), key.size());
  }
  // The values from a node to the one after it.
  static std::size_t next(const JSONNode& node) {
    return node.kind == JSON::Kind::array || node.kind == JSON::Kind::object ? node.span : 1;
  }

  static const JSONNode nullNode;
  const JSONNode* node_ = &nullNode;
};

// The room of one document's values, kept for the next: a reader of one line
// after another parses them all with no allocation once the room has grown.
class JSONTape {
 public:
  // Parses as JSON::parse does (no exact decimals): the same texts fail with
  // the same messages. Through a filter only the members it names go onto
  // the tape; long texts and outputs the reader never looks at are checked
  // and passed over. The previous document's views end.
  JSONView parse(std::string_view bytes, const JSONFilter* filter = nullptr);
  // The same, giving nothing instead of an exception for text that is not JSON.
  std::optional<JSONView> tryParse(std::string_view bytes, const JSONFilter* filter = nullptr);

 private:
  // Empties the tape for the next document, giving back the room of a huge one.
  void reset();

  std::vector<JSONNode> nodes_;
  // The texts with escapes, decoded. Room for all of a document's texts is
  // held before the first goes in (a decoded text is never longer than its
  // escaped form), so that it never moves while views point into it.
  std::string decoded_;
};

// A value copied off its tape with the texts it views, so that it outlives
// the document; the next copy reuses the room.
class JSONCopy {
 public:
  void assign(JSONView value);
  // Valid until the next assign; null before the first.
  JSONView view() const { return nodes_.empty() ? JSONView() : JSONView(nodes_.data()); }

 private:
  std::vector<JSONNode> nodes_;
  std::string texts_;
};

}  // namespace pendrel
