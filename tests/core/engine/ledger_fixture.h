// LedgerTest: a fresh ledger in a private folder, with a connection for store calls and engine calls on its path.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "core/all/core.h"
#include "core/engine/engine.h"
#include "core/engine/ledger/schema.h"
#include "tests/core/engine/ledger_files.h"
#include "tests/support/engine_errors.h"
#include "tests/support/temp_folder.h"

namespace pendrel::test {

class LedgerTest : public ::testing::Test {
 protected:
  TempFolder folder;
  std::string path = folder / "ledger.sqlite3";
  Database db = Schema::open(path);
  OperationContext context{path, OperationContext::Actor::cli, std::nullopt};

  // Runs the operation through the engine, on a connection of its own.
  JSON call(std::string_view name, const JSON& params = JSON::object()) { return Core::call(name, params, context); }
  // The result as a client reads its text: written members (report rows) become trees.
  JSON read(std::string_view name, const JSON& params = JSON::object()) {
    return JSON::parse(call(name, params).compactText());
  }
  // The message of the EngineError of `kind` that the call throws, or "" when it succeeds.
  std::string refusal(std::string_view name, const JSON& params,
                      EngineError::Kind kind = EngineError::Kind::invalid) {
    return errorMessage([&] { call(name, params); }, kind);
  }
  // The rows of a query as one line of JSON arrays.
  std::string rows(const std::string& sql) { return testing::rows(db, sql); }
};

}  // namespace pendrel::test
