// JSONEvents: one member of a document read as the parser meets its values, with no tree built for it.
#pragma once

#include <string_view>

#include "core/engine/base/json.h"

namespace pendrel {

// The values of one JSON value in document order. Texts and keys are views
// valid only during the call. A reader that cannot use what it meets keeps
// taking the calls: the parser goes on checking the document to its end.
class JSONEvents {
 public:
  virtual ~JSONEvents() = default;
  virtual void beginObject() = 0;
  // The decoded key of the member whose value comes next.
  virtual void key(std::string_view key) = 0;
  virtual void endObject() = 0;
  virtual void beginArray() = 0;
  virtual void endArray() = 0;
  virtual void text(std::string_view text) = 0;
  // A number as written; the parser has checked that it reads as a number.
  virtual void number(std::string_view token) = 0;
  virtual void boolean(bool value) = 0;
  virtual void null() = 0;
};

// Parses as JSON::parse does, with the same failures and messages, except
// that the value of the top-level object's members named `key` is read out to
// `events` and stands as null in the result. A document that is not an
// object gives no events.
JSON parseStreamingMember(std::string_view bytes, bool decimalFloats, std::string_view key, JSONEvents& events);

}  // namespace pendrel
