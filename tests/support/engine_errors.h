// Reading the refusal of a call in tests: the message of the EngineError it throws.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "core/engine/base/error.h"

namespace pendrel::test {

// The message of the EngineError of `kind` that `call` throws, or "" when it returns.
inline std::string errorMessage(const std::function<void()>& call,
                                EngineError::Kind kind = EngineError::Kind::invalid) {
  try {
    call();
  } catch (const EngineError& error) {
    EXPECT_EQ(error.kind(), kind) << error.message();
    return error.message();
  }
  return "";
}

}  // namespace pendrel::test
