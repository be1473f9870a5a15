// ImportRow: packing a reader's columns and reading them back by name or in the ledger's order.
#include "core/agents/import_row.h"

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

// One packed column as stored in the row: a number, or bytes inside it.
struct Cell {
  SQLValue::Kind kind = SQLValue::Kind::null;
  std::int64_t integer = 0;
  double real = 0;
  std::string_view bytes;

  SQLValue value() const {
    switch (kind) {
      case SQLValue::Kind::integer: return SQLValue(integer);
      case SQLValue::Kind::real: return SQLValue(real);
      case SQLValue::Kind::text: return SQLValue(std::string(bytes));
      case SQLValue::Kind::blob: return SQLValue(SQLValue::Blob(bytes.begin(), bytes.end()));
      case SQLValue::Kind::null: break;
    }
    return SQLValue();
  }
};

// Hands each packed column to visit(position, cell) in packing order; a
// visit that returns true ends the walk.
template <class Visit>
void walk(const std::string& bytes, Visit visit) {
  const char* at = bytes.data();
  const char* const end = at + bytes.size();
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
  walk(bytes_, [&](std::size_t column, const Cell& cell) {
    result.emplace(Schema::entryFields[column], cell.value());
    return false;
  });
  return result;
}

std::optional<SQLValue> ImportRow::find(std::string_view column) const {
  const std::size_t wanted = Schema::entryField(column);
  std::optional<SQLValue> found;
  walk(bytes_, [&](std::size_t at, const Cell& cell) {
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
  walk(bytes_, [&](std::size_t column, const Cell& cell) {
    into[column] = cell.value();
    return false;
  });
}

void ImportRow::bind(PreparedStatement& insert) const {
  bool set[columnCount] = {};
  try {
    walk(bytes_, [&](std::size_t column, const Cell& cell) {
      const int index = static_cast<int>(column) + 1;
      // Texts and blobs bind without a copy: they point into this row.
      if (cell.kind == SQLValue::Kind::text) insert.bindText(index, cell.bytes);
      else if (cell.kind == SQLValue::Kind::blob) insert.bindBlob(index, cell.bytes.data(), cell.bytes.size());
      else insert.bind(index, cell.value());
      set[column] = true;
      return false;
    });
    const SQLParameters& defaults = defaultValues();
    for (std::size_t column = 0; column < columnCount; ++column) {
      if (!set[column] && !defaults[column].isNull()) insert.bind(static_cast<int>(column) + 1, defaults[column]);
    }
  } catch (...) {
    // The next row leaves its NULL columns unbound: none may keep this row's values.
    insert.unbind();
    throw;
  }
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
