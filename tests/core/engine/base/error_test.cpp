// EngineError carries its kind, wire code and bare message.
#include "core/engine/base/error.h"

#include <gtest/gtest.h>

namespace pendrel {
namespace {

TEST(EngineErrorTest, CodesAndMessages) {
  struct Case {
    EngineError error;
    std::string_view code;
  };
  const Case cases[] = {
      {EngineError::invalid("x must be a string"), "invalid_argument"},
      {EngineError::notFound("Unknown project: a"), "not_found"},
      {EngineError::conflict("A client with this name already exists"), "conflict"},
      {EngineError::unsupported("Unknown operation: nope"), "internal"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.error.code(), c.code);
    EXPECT_EQ(c.error.message(), c.error.what());
  }
  EXPECT_EQ(EngineError::notFound("Unknown project: a").message(), "Unknown project: a");
}

}  // namespace
}  // namespace pendrel
