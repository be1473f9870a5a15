// SQLValueView: the value copied out.
#include "core/engine/ledger/sql_value_view.h"

namespace pendrel {

SQLValue SQLValueView::value() const {
  switch (kind) {
    case SQLValue::Kind::integer: return SQLValue(integer);
    case SQLValue::Kind::real: return SQLValue(real);
    case SQLValue::Kind::text: return SQLValue(std::string(bytes));
    case SQLValue::Kind::blob: return SQLValue(SQLValue::Blob(bytes.begin(), bytes.end()));
    case SQLValue::Kind::null: break;
  }
  return SQLValue();
}

}  // namespace pendrel
