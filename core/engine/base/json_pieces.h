// writeText: the one JSON text form handed over a piece at a time, for documents too large to hold whole.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string_view>

#include "core/engine/base/json.h"

namespace pendrel {

// The text of value.pythonText(indent, ensureASCII), handed to `sink` in
// pieces of about 64 KiB as it is written.
void writeText(const JSON& value, std::optional<int> indent, bool ensureASCII,
               const std::function<void(std::string_view)>& sink);

// Compact text (compactText's form) taken a piece at a time and handed on to
// `sink` in pieces of about 64 KiB, laid out as writeText lays out the value
// it stands for: a document written as compact text in pieces is never held
// whole. Each piece ends between two tokens, never inside a string or number.
class TextLayout {
 public:
  using Sink = std::function<void(std::string_view)>;

  TextLayout(std::optional<int> indent, bool ensureASCII, Sink sink);
  TextLayout(const TextLayout&) = delete;
  TextLayout& operator=(const TextLayout&) = delete;
  ~TextLayout();

  void operator()(std::string_view compact);
  // Hands on what it holds: what is left once the last piece is in, or what
  // a reader should see before more pieces come.
  void finish();

 private:
  struct Layout;
  std::unique_ptr<Layout> layout_;
};

}  // namespace pendrel
