// Antigravity conversation fixtures: usage messages and the SQL scripts of conversation databases, blobs from the test encoder.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/engine/ledger/database.h"
#include "tests/core/agents/proto_encoder.h"

namespace pendrel::test {

// The fields of one usage message; zero figures and empty texts are left out.
struct Usage {
  std::uint64_t modelID = 0, input = 0, totalOutput = 0, cacheWrite = 0, cached = 0, reasoning = 0, visible = 0;
  std::string response{}, provider{}, message{};

  Message encoded() const {
    Message usage;
    const std::pair<std::uint64_t, std::uint64_t> figures[] = {{1, modelID},   {2, input},     {3, totalOutput},
                                                               {4, cacheWrite}, {5, cached},   {9, reasoning},
                                                               {10, visible}};
    for (const auto& [field, value] : figures) {
      if (value != 0) usage.varint(field, value);
    }
    if (!message.empty()) usage.bytes(7, message);
    if (!response.empty()) usage.bytes(11, response);
    if (!provider.empty()) usage.bytes(12, provider);
    return usage;
  }
};

// A timestamp message of whole seconds.
inline Message seconds(std::uint64_t value) { return Message().varint(1, value); }

inline const char* antigravityTables() {
  return "CREATE TABLE trajectory_metadata_blob (data BLOB);\n"
         "CREATE TABLE steps (idx INTEGER, metadata BLOB);\n"
         "CREATE TABLE gen_metadata (idx INTEGER, data BLOB);\n";
}

// One conversation: step 5 with two calls (the first also wrapped again),
// generations that merge with them by identity and by position, and
// generations with a model id, with no model, empty, and with a plain name.
inline std::string antigravityConversation() {
  const Usage first{.input = 10, .totalOutput = 10, .reasoning = 30, .visible = 5, .response = "r1"};
  const Message step5 = Message()
                            .message(24, Message().bytes(12, "Claude Sonnet 4.5 Thinking"))
                            .message(8, seconds(1700000100))
                            .message(9, first.encoded())
                            .message(28, Message().message(2, Usage{.input = 7}.encoded()))
                            .message(28, Message().message(2, first.encoded()));
  const Message generation0 =
      Message()
          .message(1, Message()
                          .bytes(19, "gemini-3-pro-high")
                          .message(9, Message().message(4, seconds(1700000050)))
                          .message(4, Usage{.input = 99, .response = "r1", .message = "m1"}.encoded())
                          .message(4, Usage{.input = 50}.encoded()))
          .packed(2, {5});
  const Message generation1 =
      Message().message(1, Message().varint(3, 1016).message(4, Usage{.input = 4}.encoded()));
  const Message generation2 =
      Message().message(1, Message().message(4, Usage{.input = 1, .totalOutput = 2}.encoded()));
  const Message generation4 =
      Message().message(1, Message().bytes(21, "Mystery Model").message(4, Usage{.modelID = 1999, .input = 2}.encoded()));
  return std::string(antigravityTables()) +
         "INSERT INTO trajectory_metadata_blob VALUES (" + Message().varint(1, 5).sql() + "), (" +
         Message().message(2, seconds(1700000000)).sql() + ");\n" +
         "INSERT INTO steps VALUES (5, " + step5.sql() + "), (6, NULL);\n" +
         "INSERT INTO gen_metadata VALUES (0, " + generation0.sql() + "), (1, " + generation1.sql() + "), (2, " +
         generation2.sql() + "), (3, " + Message().varint(5, 1).sql() + "), (4, " + generation4.sql() + ");\n";
}

// Makes the database at the path from the script.
inline void makeDatabase(const std::string& path, const std::string& script) { Database(path).script(script); }

}  // namespace pendrel::test
