// Quotes: the entries of their list priced once; entries of other lists (freed month reads) priced afresh every time.
#include "core/billing/quotes.h"

#include <gtest/gtest.h>

#include "core/engine/ledger/schema.h"

namespace pendrel {
namespace {

Entry recorded(const char* dollars) {
  Entry made;
  made.kind = "usage";
  made.provider = std::string("codex");
  made.recordedUSD = dollars;
  return made;
}

std::optional<std::string> text(const std::optional<PyDecimal>& quote) {
  return quote ? std::optional(quote->description()) : std::nullopt;
}

TEST(QuotesTest, RemembersOnlyTheEntriesOfItsList) {
  Database db{":memory:"};
  db.script(Schema::tables);
  const Catalog catalog(db);
  std::vector<Entry> list{recorded("1.5"), recorded("not a number")};
  Reports::Quotes quotes(catalog, list);
  EXPECT_EQ(text(quotes.of(list[0])), "1.5");
  EXPECT_EQ(text(quotes.of(list[1])), std::nullopt);

  // An entry of another list, changed and asked again (as a freed read's
  // place is reused by the next read), gets its own price each time.
  std::vector<Entry> other{recorded("7"), recorded("8")};
  EXPECT_EQ(text(quotes.of(other[0])), "7");
  EXPECT_EQ(text(quotes.of(other[1])), "8");
  other[0].recordedUSD = "9";
  EXPECT_EQ(text(quotes.of(other[0])), "9");
  const Entry alone = recorded("0.25");
  EXPECT_EQ(text(quotes.of(alone)), "0.25");

  // The list's own entries are priced once: the answer stays as first given.
  list[0].recordedUSD = "2";
  EXPECT_EQ(text(quotes.of(list[0])), "1.5");
  EXPECT_EQ(text(quotes.of(list[1])), std::nullopt);

  const std::vector<Entry> empty;
  Reports::Quotes none(catalog, empty);
  EXPECT_EQ(text(none.of(list[0])), "2");
}

}  // namespace
}  // namespace pendrel
