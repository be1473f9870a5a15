// SQLValueView: one value whose bytes are held elsewhere, as rows packed in one buffer hand their columns out.
#pragma once

#include <cstdint>
#include <string_view>

#include "core/engine/ledger/sql_value.h"

namespace pendrel {

// A number, or text or blob bytes that must outlive the cell.
struct SQLValueView {
  SQLValue::Kind kind = SQLValue::Kind::null;
  std::int64_t integer = 0;
  double real = 0;
  std::string_view bytes;

  // The value with its bytes copied.
  SQLValue value() const;
};

}  // namespace pendrel
