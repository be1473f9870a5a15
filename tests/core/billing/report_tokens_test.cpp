// Token arrays as JSON objects: the key order, and pairs stopping at the shorter list.
#include <gtest/gtest.h>

#include <vector>

#include "core/billing/report_tokens.h"

namespace pendrel {
namespace {

TEST(ReportTokens, PairsNamesWithCountsInOrder) {
  const struct {
    std::vector<std::int64_t> tokens;
    const char* json;
  } cases[] = {
      {{1, 2, 3, 4}, R"({"input":1,"cached":2,"cache_write":3,"output":4})"},
      {{5, 6}, R"({"input":5,"cached":6})"},
      {{1, 2, 3, 4, 5}, R"({"input":1,"cached":2,"cache_write":3,"output":4})"},
      {{}, "{}"},
  };
  for (const auto& c : cases) EXPECT_EQ(Reports::tokensJSON(c.tokens).compactText(), c.json);
}

}  // namespace
}  // namespace pendrel
