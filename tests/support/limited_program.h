// LimitedProgram: the PendrelCLI that an address-space limit can hold, and how tests run it under one.
#pragma once

#include <cstdlib>
#include <optional>
#include <string>

#include <gtest/gtest.h>

namespace pendrel::test {

// This build's PendrelCLI; under AddressSanitizer, whose shadow memory alone
// passes any address-space limit, the unsanitized one that
// PENDREL_UNSANITIZED_CLI names (the test command builds one). Absent when
// there is none.
inline std::optional<std::string> limitedCLI() {
#if defined(__SANITIZE_ADDRESS__)
  const char* other = std::getenv("PENDREL_UNSANITIZED_CLI");
  if (other == nullptr || *other == '\0') return std::nullopt;
  return std::string(other);
#else
  return std::string(PENDREL_BIN_DIR) + "/PendrelCLI";
#endif
}

// Whether a test that finds no way to run may skip: not where
// PENDREL_TESTS_MUST_RUN is set, as in the test command's stages that give
// these tests what they need.
inline bool maySkip() {
  const char* must = std::getenv("PENDREL_TESTS_MUST_RUN");
  return must == nullptr || *must == '\0';
}

}  // namespace pendrel::test

// Skips the test with the reason, or fails it where every test must run.
#define PENDREL_SKIP_OR_FAIL(reason)    \
  do {                                  \
    if (::pendrel::test::maySkip()) {   \
      GTEST_SKIP() << (reason);         \
    } else {                            \
      FAIL() << (reason);               \
    }                                   \
  } while (false)
