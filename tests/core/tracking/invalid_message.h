// The message of the invalid-argument error a call throws, for tables of refused inputs.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "core/engine/error.h"

namespace pendrel {

// The message of the EngineError that `call` throws, which must be of the
// invalid kind, or "" when the call returns.
inline std::string invalidMessage(const std::function<void()>& call) {
  try {
    call();
  } catch (const EngineError& error) {
    EXPECT_EQ(error.kind(), EngineError::Kind::invalid) << error.message();
    return error.message();
  }
  return "";
}

}  // namespace pendrel
