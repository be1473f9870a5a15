// ReportRowsReader: a report's rows read straight from the parser's events, for the common well-formed document.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "app/ui/reports/core/report_data.h"
#include "core/engine/base/json_events.h"

namespace pendrel {

// A row's fields in the order the writer prints them, which is the order they are read in.
inline constexpr std::array<std::string_view, 25> reportRowFields = {
    "id",       "who",          "date",   "startedAt",  "endedAt",    "client", "project",
    "projectKind", "task",      "tags",   "description", "provider",  "models", "thread",
    "millis",   "billedMillis", "tokens", "apiUsd",     "tokensWithoutApiPrice", "agentMode",
    "rate",     "timeAmount",   "usageAmount", "amount", "reimbursable"};
inline constexpr std::array<std::string_view, 4> reportTokenFields = {"input", "cached", "cacheWrite", "output"};

// Reads the value of a document's "rows" member as read(Value, ReportRow&)
// reads each element, without a tree: snake-case keys, the same defaults and
// the decimal rule. It gives up on whatever it does not take in the plain
// way (a key repeated or standing twice for one field, a number that is not
// a whole 64-bit one, any value that fails), leaving the whole document to
// the tree decoder, whose message for a fault then stands as before.
class ReportRowsReader final : public JSONEvents {
 public:
  // The rows read, or nothing when the reader gave up.
  std::optional<std::vector<ReportRow>> rows() &&;

  void beginObject() override;
  void key(std::string_view key) override;
  void endObject() override;
  void beginArray() override;
  void endArray() override;
  void text(std::string_view text) override;
  void number(std::string_view token) override;
  void boolean(bool value) override;
  void null() override;

 private:
  // Where the next event lands.
  enum class Place { outside, rows, row, texts, tokens, finished };

  // Whether the event is part of a value passed over (a key no field reads),
  // counting the levels it opens (+1) and closes (-1).
  bool passing(int step);
  // Whether events are still worth reading; false once given up or passing over.
  bool reading(int step) { return !gaveUp_ && !passing(step); }
  void giveUp() { gaveUp_ = true; }
  // The field (index into reportRowFields or reportTokenFields) a key stands
  // for, remembering where the next key likely matches; nothing for no field.
  static std::optional<std::size_t> fieldOf(std::string_view key, std::span<const std::string_view> names,
                                            std::size_t& guess);
  // The value of the current field is done; a required field's null gives up.
  void done() { field_ = noField; }
  ReportRow& row() { return rows_.back(); }

  static constexpr std::size_t noField = static_cast<std::size_t>(-1);

  std::vector<ReportRow> rows_;
  Place place_ = Place::outside;
  bool gaveUp_ = false;
  bool passing_ = false;
  int passedLevels_ = 0;
  // The field whose value comes next, and the fields of the row or tokens seen so far.
  std::size_t field_ = noField;
  std::uint32_t seen_ = 0;
  std::uint32_t tokensSeen_ = 0;
  std::size_t guess_ = 0;
  std::size_t tokenGuess_ = 0;
};

}  // namespace pendrel
