// JSONText: a JSON value written straight to compact text, member by member, as JSON::compactText prints the same tree.
#pragma once

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include "core/engine/base/json.h"
#include "core/platform/large_pages.h"

namespace pendrel {

// Text written through a pointer into room made ahead a stretch at a time, so
// that a writer checks the room once per piece rather than once per byte. A
// large text moves into huge pages as it grows.
class TextBuffer {
 public:
  TextBuffer() = default;
  // Capacity for `capacity` bytes, in huge pages where they are many.
  explicit TextBuffer(std::size_t capacity);
  // Its pointers point into its own text.
  TextBuffer(const TextBuffer&) = delete;
  TextBuffer& operator=(const TextBuffer&) = delete;

  // Room for `bytes` more bytes where the text goes on; done(end) then
  // says where the bytes written into it end.
  char* room(std::size_t bytes) {
    if (static_cast<std::size_t>(end_ - at_) < bytes) grow(bytes);
    return at_;
  }
  void done(char* end) { at_ = end; }
  void put(std::string_view text) {
    std::memcpy(room(text.size()), text.data(), text.size());
    at_ += text.size();
  }
  void put(char c) {
    *room(1) = c;
    ++at_;
  }
  // The text's JSON escapes, without quotes: the printers' one form.
  // ensureASCII escapes every byte from 0x7F up as \u units (U+FFFD for
  // bytes that are not UTF-8); otherwise they stay as they are.
  void escaped(std::string_view text, bool ensureASCII);
  // Capacity for `bytes` more bytes, so the text does not move while they are written.
  void reserve(std::size_t bytes);
  // Faults in up to `bytes` of the room ahead on another thread, for a
  // writer that will soon put in that much faster than pages fault in.
  void ahead(std::size_t bytes);

  std::string_view text() const { return {out_.data(), size()}; }
  std::size_t size() const { return static_cast<std::size_t>(at_ - out_.data()); }
  // Empties the text and keeps its room.
  void clear() { at_ = out_.data(); }
  std::string take();

 private:
  void grow(std::size_t bytes);
  // Moves the text into a buffer of at least `capacity` bytes.
  void enlarge(std::size_t capacity);

  // Written up to at_; room, already sized into the string, up to end_.
  std::string out_;
  char* at_ = out_.data();
  char* end_ = at_;
  // After out_, so that it ends before the text it faults in goes.
  std::optional<LargePages::Prefault> ahead_;
};

// Writes where a tree of hundreds of thousands of objects would cost more
// than its text. Commas come by themselves: a member or an element after
// another gets one.
class JSONText {
 public:
  JSONText() = default;
  // With room for the text's expected size, in huge pages where it is large.
  explicit JSONText(std::size_t capacity);
  // Writing goes through pointers into the text.
  JSONText(const JSONText&) = delete;
  JSONText& operator=(const JSONText&) = delete;

  // '{' or '['.
  void open(char bracket);
  void close(char bracket);
  void key(std::string_view name);
  // A key given as it is written, quotes and colon included (`"name":`),
  // for names that need no escapes: no scan of the name per member.
  void quotedKey(std::string_view quoted);
  void null();
  void boolean(bool value);
  void integer(std::int64_t value);
  void string(std::string_view text);
  // One string of the texts one after another.
  void joined(std::initializer_list<std::string_view> texts);
  // The value's compactText.
  void tree(const JSON& value);
  // Values another JSONText wrote, commas between them, as they stand.
  void written(std::string_view values);
  // Faults in up to `bytes` of the room ahead on another thread, for a
  // writer that will soon put in that much faster than pages fault in.
  void ahead(std::size_t bytes);
  void integer(const std::optional<std::int64_t>& value) { value ? integer(*value) : null(); }
  template <typename Text>
  void optionalString(const Text& text) {
    if (text) {
      string(*text);
    } else {
      null();
    }
  }

  // The text written; JSON::written(take()) puts it into a document.
  std::string take();

 private:
  void item();

  TextBuffer text_;
};

}  // namespace pendrel
