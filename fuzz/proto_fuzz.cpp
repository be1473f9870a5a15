// Fuzz target: the protobuf wire reader and every accessor on arbitrary bytes, nested messages parsed again; only the reader's own errors may be thrown.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <span>
#include <string>
#include <string_view>

#include "core/agents/protobuf.h"
#include "core/engine/base/error.h"
#include "tests/core/agents/proto_encoder.h"

namespace {

using pendrel::Harnesses::ProtoFields;

// Deeper messages are not parsed again: each level is smaller anyway, this keeps runs short.
constexpr int deepest = 12;

void expectOwnError(const pendrel::EngineError& error) {
  static const std::set<std::string> messages = {"Truncated protobuf", "Invalid protobuf field",
                                                 "Unsupported protobuf wire type", "Expected protobuf bytes"};
  if (!messages.contains(error.message()) || error.kind() != pendrel::EngineError::Kind::invalid) std::abort();
}

// The field list written again holds exactly the same fields.
void expectRoundTrip(const ProtoFields& fields) {
  pendrel::test::Message written;
  for (const auto& field : fields) {
    const auto number = static_cast<std::uint64_t>(field.number);
    if (const auto* value = std::get_if<std::uint64_t>(&field.value)) {
      written.varint(number, *value);
    } else {
      const auto& payload = std::get<pendrel::Harnesses::ProtoBytes>(field.value);
      written.bytes(number, std::string_view(reinterpret_cast<const char*>(payload.data()), payload.size()));
    }
  }
  if (pendrel::Harnesses::proto(pendrel::SQLValue(written.data())) != fields) std::abort();
}

void walk(const ProtoFields& fields, std::size_t size, int depth) {
  expectRoundTrip(fields);
  std::set<std::int64_t> numbers;
  for (const auto& field : fields) {
    if (field.number < 1) std::abort();
    if (const auto* payload = std::get_if<pendrel::Harnesses::ProtoBytes>(&field.value)) {
      if (payload->size() >= size) std::abort();
    }
    numbers.insert(field.number);
  }
  (void)pendrel::Harnesses::protoTime(fields);
  for (const std::int64_t number : numbers) {
    (void)pendrel::Harnesses::protoInts(fields, number);
    (void)pendrel::Harnesses::protoInt(fields, number);
    (void)pendrel::Harnesses::protoText(fields, number);
    pendrel::Harnesses::packedInts(fields, number, [](std::uint64_t) {});
    (void)pendrel::Harnesses::protoPayloads(fields, number);
    for (const auto& payload : pendrel::Harnesses::protoBytes(fields, number)) {
      if (depth >= deepest) continue;
      try {
        walk(pendrel::Harnesses::proto(payload), payload.size(), depth + 1);
      } catch (const pendrel::EngineError& error) {
        expectOwnError(error);
      }
    }
    try {
      (void)pendrel::Harnesses::protoMessage(fields, number);
    } catch (const pendrel::EngineError& error) {
      expectOwnError(error);
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> bytes(data, size);
  std::size_t position = 0;
  while (position < size) {
    try {
      (void)pendrel::Harnesses::varint(bytes, position);
    } catch (const pendrel::EngineError& error) {
      expectOwnError(error);
      break;
    }
  }
  std::optional<ProtoFields> fields;
  try {
    fields = pendrel::Harnesses::proto(bytes);
  } catch (const pendrel::EngineError& error) {
    expectOwnError(error);
  }
  // A text column and a blob column read as the bytes themselves.
  const std::string text(reinterpret_cast<const char*>(data), size);
  for (const pendrel::SQLValue& column :
       {pendrel::SQLValue(text), pendrel::SQLValue(pendrel::SQLValue::Blob(data, data + size))}) {
    try {
      if (pendrel::Harnesses::proto(column) != fields) std::abort();
    } catch (const pendrel::EngineError& error) {
      expectOwnError(error);
      if (fields) std::abort();
    }
  }
  if (fields) walk(*fields, size + 1, 0);
  return 0;
}
