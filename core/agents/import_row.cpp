// ImportRow: packing a reader's columns and reading them back by name or in the ledger's order.
#include "core/agents/import_row.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <stdexcept>

#include "core/engine/ledger/schema.h"

namespace pendrel {
namespace {

constexpr std::size_t columnCount = Schema::entryFields.size();

template <class Number>
void appendNumber(std::string& bytes, Number number) {
  char raw[sizeof number];
  std::memcpy(raw, &number, sizeof number);
  bytes.append(raw, sizeof number);
}

template <class Number>
Number readNumber(const char*& at) {
  Number number;
  std::memcpy(&number, at, sizeof number);
  at += sizeof number;
  return number;
}

void append(std::string& bytes, std::size_t column, const SQLValue& value) {
  const char header[] = {static_cast<char>(column), static_cast<char>(value.kind())};
  bytes.append(header, sizeof header);
  const auto appendBytes = [&](const void* data, std::size_t size) {
    appendNumber(bytes, static_cast<std::uint32_t>(size));
    bytes.append(static_cast<const char*>(data), size);
  };
  switch (value.kind()) {
    case SQLValue::Kind::integer: appendNumber(bytes, *value.intValue()); break;
    case SQLValue::Kind::real: appendNumber(bytes, *value.real()); break;
    case SQLValue::Kind::text: appendBytes(value.text()->data(), value.text()->size()); break;
    case SQLValue::Kind::blob: appendBytes(value.blob()->data(), value.blob()->size()); break;
    case SQLValue::Kind::null: break;
  }
}

const SQLParameters& defaultValues() {
  static const SQLParameters defaults = [] {
    SQLParameters values;
    for (std::string_view column : Schema::entryFields) values.push_back(Store::entryDefault(column));
    return values;
  }();
  return defaults;
}

// Packed in a reused buffer first, so the row's own holds no spare capacity.
template <class EachColumn>
std::string packed(EachColumn eachColumn) {
  thread_local std::string buffer;
  buffer.clear();
  eachColumn([](std::size_t column, const SQLValue& value) { append(buffer, column, value); });
  return buffer;
}

}  // namespace

template <class Visit>
void ImportRow::walk(Visit visit) const {
  const char* at = bytes_.data();
  const char* const end = at + bytes_.size();
  while (at < end) {
    const auto column = static_cast<std::size_t>(static_cast<unsigned char>(*at++));
    Cell cell;
    cell.kind = static_cast<SQLValue::Kind>(*at++);
    switch (cell.kind) {
      case SQLValue::Kind::integer: cell.integer = readNumber<std::int64_t>(at); break;
      case SQLValue::Kind::real: cell.real = readNumber<double>(at); break;
      case SQLValue::Kind::text:
      case SQLValue::Kind::blob: {
        const auto size = readNumber<std::uint32_t>(at);
        cell.bytes = std::string_view(at, size);
        at += size;
        break;
      }
      case SQLValue::Kind::null: break;
    }
    if (visit(column, cell)) return;
  }
}

ImportRow::ImportRow(const Store::EntryFields& fields) {
  bytes_ = packed([&](const auto& add) {
    for (const auto& [name, value] : fields) {
      const std::size_t column = Schema::entryField(name);
      if (column < columnCount) add(column, value);
    }
  });
}

Store::EntryFields ImportRow::fields() const {
  Store::EntryFields result;
  walk([&](std::size_t column, const Cell& cell) {
    result.emplace(Schema::entryFields[column], cell.value());
    return false;
  });
  return result;
}

std::optional<SQLValue> ImportRow::find(std::string_view column) const {
  const std::size_t wanted = Schema::entryField(column);
  std::optional<SQLValue> found;
  walk([&](std::size_t at, const Cell& cell) {
    if (at != wanted) return false;
    found = cell.value();
    return true;
  });
  return found;
}

SQLValue ImportRow::at(std::string_view column) const {
  auto found = find(column);
  if (!found) throw std::out_of_range("no column " + std::string(column));
  return std::move(*found);
}

void ImportRow::values(SQLParameters& into) const {
  into = defaultValues();
  walk([&](std::size_t column, const Cell& cell) {
    into[column] = cell.value();
    return false;
  });
}

void ImportRow::cells(Cells& into) const {
  // A left-out column as Store::addEntry defaults it: NULL or 0.
  static const Cells defaults = [] {
    Cells cells{};
    for (std::size_t column = 0; column < columnCount; ++column) {
      if (const auto number = defaultValues()[column].intValue()) {
        cells[column].kind = SQLValue::Kind::integer;
        cells[column].integer = *number;
      }
    }
    return cells;
  }();
  into = defaults;
  walk([&](std::size_t column, const Cell& cell) {
    into[column] = cell;
    return false;
  });
}

void ImportRow::prefetch() const {
  // A cache line at a time, up to a bound: the lines of a longer row would
  // leave the cache again before they are read.
  constexpr std::size_t line = 64;
  constexpr std::size_t most = 4096;
  const std::size_t size = std::min(bytes_.size(), most);
  for (std::size_t at = 0; at < size; at += line) __builtin_prefetch(bytes_.data() + at);
}

ImportRow ImportRow::fromBytes(std::string_view bytes) {
  ImportRow row;
  row.bytes_ = bytes;
  return row;
}

void ImportRow::Builder::set(const Store::EntryFields& fields) {
  for (const auto& [name, value] : fields) {
    const std::size_t column = Schema::entryField(name);
    if (column < columnCount) values_[column] = value;
  }
}

void ImportRow::Builder::clear() {
  for (std::optional<SQLValue>& value : values_) value.reset();
}

ImportRow ImportRow::Builder::row() const {
  ImportRow result;
  result.bytes_ = packed([&](const auto& add) {
    for (std::size_t column = 0; column < columnCount; ++column) {
      if (values_[column]) add(column, *values_[column]);
    }
  });
  return result;
}

}  // namespace pendrel
