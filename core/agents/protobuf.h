// Harnesses: Protocol Buffers messages read on the wire level as field lists, and the accessors that pick fields by number.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "core/engine/ledger/sql_value.h"

namespace pendrel::Harnesses {

using ProtoBytes = std::vector<std::uint8_t>;
// A varint (wire type 0) or a length-delimited payload (wire type 2).
using ProtoValue = std::variant<std::uint64_t, ProtoBytes>;

struct ProtoField {
  std::int64_t number = 0;
  ProtoValue value;
  friend bool operator==(const ProtoField&, const ProtoField&) = default;
};
// The fields in wire order; fixed-width fields are left out.
using ProtoFields = std::vector<ProtoField>;

// The varint at `position`, which moves past it. Bits beyond bit 63 are
// dropped. Throws EngineError "Truncated protobuf" at the end of the data or
// after ten bytes that all continue.
std::uint64_t varint(std::span<const std::uint8_t> data, std::size_t& position);
// The field list of one message; throws EngineError "Truncated protobuf",
// "Invalid protobuf field" or "Unsupported protobuf wire type", never a
// partial list.
ProtoFields proto(std::span<const std::uint8_t> bytes);
inline ProtoFields proto(const ProtoBytes& bytes) { return proto(std::span<const std::uint8_t>(bytes)); }
// A column: text and blob parsed, null the empty list, numbers "Expected protobuf bytes".
ProtoFields proto(const SQLValue& value);

// The varints, or the payloads, of the field in order.
std::vector<std::uint64_t> protoInts(const ProtoFields& fields, std::int64_t number);
std::vector<ProtoBytes> protoBytes(const ProtoFields& fields, std::int64_t number);
// The last varint of the field read as signed, 0 when it has none.
std::int64_t protoInt(const ProtoFields& fields, std::int64_t number);
// The first payload of the field parsed, the empty list when it has none; throws as proto.
ProtoFields protoMessage(const ProtoFields& fields, std::int64_t number);
// The last payload of the field that is UTF-8 and not blank, untrimmed.
std::optional<std::string> protoText(const ProtoFields& fields, std::int64_t number);
// Unix milliseconds of a timestamp message (seconds 1, nanoseconds 2);
// nothing without positive seconds or when the time does not fit 64 bits.
std::optional<std::int64_t> protoTime(const ProtoFields& fields);
// The payloads of the field: what protoBytes gives without copying them.
std::size_t protoPayloads(const ProtoFields& fields, std::int64_t number);
// Hands `visit` the varints of the field, then those packed in its payloads,
// none held: a short payload may pack millions. A cut-short varint drops the
// rest of its payload only.
void packedInts(const ProtoFields& fields, std::int64_t number, const std::function<void(std::uint64_t)>& visit);

}  // namespace pendrel::Harnesses
