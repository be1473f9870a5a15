// ReportRowsReader: the rows' events matched to fields by the snake-case rule and read into ReportRow.
#include "app/ui/reports/core/report_rows_reader.h"

#include <charconv>

#include "app/model/core/decoding.h"

namespace pendrel {
namespace {

// The indexes of reportRowFields.
enum Field : std::size_t {
  id, who, date, startedAt, endedAt, client, project, projectKind, task, tags, description, provider, models, thread,
  millis, billedMillis, tokens, apiUsd, tokensWithoutApiPrice, agentMode, rate, timeAmount, usageAmount, amount,
  reimbursable
};

constexpr std::uint32_t bit(std::size_t field) { return std::uint32_t{1} << field; }

// A number the parser keeps as a 64-bit integer: a sign and digits that fit.
std::optional<std::int64_t> whole(std::string_view token) {
  std::int64_t value = 0;
  const auto [stop, error] = std::from_chars(token.data(), token.data() + token.size(), value);
  if (error != std::errc{} || stop != token.data() + token.size()) return std::nullopt;
  return value;
}

// The optional text, the required or defaulted text, or the decimal a text field is.
std::optional<std::string>* optionalText(ReportRow& row, std::size_t field) {
  switch (field) {
    case client: return &row.client;
    case project: return &row.project;
    case projectKind: return &row.projectKind;
    case task: return &row.task;
    case provider: return &row.provider;
    case thread: return &row.thread;
    case agentMode: return &row.agentMode;
    default: return nullptr;
  }
}

std::string* plainText(ReportRow& row, std::size_t field) {
  switch (field) {
    case id: return &row.id;
    case who: return &row.who;
    case date: return &row.date;
    case description: return &row.description;
    default: return nullptr;
  }
}

std::optional<PyDecimal>* decimal(ReportRow& row, std::size_t field) {
  switch (field) {
    case apiUsd: return &row.apiUsd;
    case rate: return &row.rate;
    case timeAmount: return &row.timeAmount;
    case usageAmount: return &row.usageAmount;
    case amount: return &row.amount;
    default: return nullptr;
  }
}

std::int64_t* count(ReportTokens& tokens, std::size_t field) {
  switch (field) {
    case 0: return &tokens.input;
    case 1: return &tokens.cached;
    case 2: return &tokens.cacheWrite;
    case 3: return &tokens.output;
    default: return nullptr;
  }
}

}  // namespace

std::optional<std::vector<ReportRow>> ReportRowsReader::rows() && {
  if (gaveUp_ || (place_ != Place::outside && place_ != Place::finished)) return std::nullopt;
  return std::move(rows_);
}

bool ReportRowsReader::passing(int step) {
  if (!passing_) return false;
  passedLevels_ += step;
  passing_ = passedLevels_ != 0;
  return true;
}

std::optional<std::size_t> ReportRowsReader::fieldOf(std::string_view key, std::span<const std::string_view> names,
                                                     std::size_t& guess) {
  std::size_t index = guess < names.size() && Decoding::convertsTo(key, names[guess]) ? guess : names.size();
  for (std::size_t k = 0; index == names.size() && k < names.size(); ++k) {
    if (Decoding::convertsTo(key, names[k])) index = k;
  }
  if (index == names.size()) return std::nullopt;
  guess = index + 1;
  return index;
}

void ReportRowsReader::key(std::string_view key) {
  if (!reading(0)) return;
  // A key of U+0000 may be an exact-number or written-text marker, which the tree reads as no object.
  if (!key.empty() && key.front() == '\0') return giveUp();
  const bool inRow = place_ == Place::row;
  std::uint32_t& seen = inRow ? seen_ : tokensSeen_;
  const auto field = inRow ? fieldOf(key, reportRowFields, guess_) : fieldOf(key, reportTokenFields, tokenGuess_);
  if (!field) {
    passing_ = true;
    passedLevels_ = 0;
    return;
  }
  if (seen & bit(*field)) return giveUp();
  seen |= bit(*field);
  field_ = *field;
}

void ReportRowsReader::beginObject() {
  if (!reading(1)) return;
  if (place_ == Place::rows) {
    rows_.emplace_back();
    place_ = Place::row;
    seen_ = 0;
    guess_ = 0;
  } else if (place_ == Place::row && field_ == tokens) {
    place_ = Place::tokens;
    tokensSeen_ = 0;
    tokenGuess_ = 0;
  } else {
    giveUp();
  }
}

void ReportRowsReader::endObject() {
  if (!reading(-1)) return;
  if (place_ == Place::row) {
    constexpr std::uint32_t required = bit(id) | bit(who) | bit(date);
    if ((seen_ & required) != required) return giveUp();
    place_ = Place::rows;
  } else {
    place_ = Place::row;
    done();
  }
}

void ReportRowsReader::beginArray() {
  if (!reading(1)) return;
  if (place_ == Place::outside) {
    place_ = Place::rows;
  } else if (place_ == Place::row && (field_ == tags || field_ == models)) {
    place_ = Place::texts;
  } else {
    giveUp();
  }
}

void ReportRowsReader::endArray() {
  if (!reading(-1)) return;
  if (place_ == Place::rows) {
    place_ = Place::finished;
  } else {
    place_ = Place::row;
    done();
  }
}

void ReportRowsReader::text(std::string_view text) {
  if (!reading(0)) return;
  if (place_ == Place::texts) {
    (field_ == tags ? row().tags : row().models).emplace_back(text);
    return;
  }
  if (place_ != Place::row) return giveUp();
  if (std::string* out = plainText(row(), field_)) {
    out->assign(text);
  } else if (std::optional<std::string>* optional = optionalText(row(), field_)) {
    optional->emplace(text);
  } else if (std::optional<PyDecimal>* amount = decimal(row(), field_)) {
    if (!readDecimalText(text, *amount)) return giveUp();
  } else {
    return giveUp();
  }
  done();
}

void ReportRowsReader::number(std::string_view token) {
  if (!reading(0)) return;
  const auto value = whole(token);
  if (!value) return giveUp();
  if (place_ == Place::tokens) {
    *count(row().tokens, field_) = *value;
    return done();
  }
  if (place_ != Place::row) return giveUp();
  switch (field_) {
    case startedAt: row().startedAt = *value; break;
    case endedAt: row().endedAt = *value; break;
    case millis: row().millis = *value; break;
    case billedMillis: row().billedMillis = *value; break;
    case tokensWithoutApiPrice: row().tokensWithoutApiPrice = *value; break;
    default:
      if (std::optional<PyDecimal>* amount = decimal(row(), field_)) {
        amount->emplace(*value);
        break;
      }
      return giveUp();
  }
  done();
}

void ReportRowsReader::boolean(bool value) {
  if (!reading(0)) return;
  if (place_ != Place::row || field_ != reimbursable) return giveUp();
  row().reimbursable = value;
  done();
}

void ReportRowsReader::null() {
  if (!reading(0)) return;
  // Null leaves a field at its default; a required field, an element or a row cannot be null.
  if (place_ == Place::tokens || (place_ == Place::row && field_ != id && field_ != who && field_ != date)) {
    return done();
  }
  giveUp();
}

}  // namespace pendrel
