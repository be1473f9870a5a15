// Harnesses: the wire reader of Protocol Buffers messages and its field accessors.
#include "core/agents/protobuf.h"

#include <algorithm>
#include <string_view>

#include "core/engine/base/error.h"
#include "core/engine/base/text.h"
#include "core/platform/unicode.h"

namespace pendrel::Harnesses {
namespace {

EngineError truncated() { return EngineError::invalid("Truncated protobuf"); }

}  // namespace

std::uint64_t varint(std::span<const std::uint8_t> data, std::size_t& position) {
  std::uint64_t result = 0;
  for (unsigned shift = 0; shift < 70; shift += 7) {
    if (position >= data.size()) throw truncated();
    const std::uint8_t byte = data[position++];
    if (shift < 64) result |= static_cast<std::uint64_t>(byte & 0x7F) << shift;
    if ((byte & 0x80) == 0) return result;
  }
  throw truncated();
}

ProtoFields proto(std::span<const std::uint8_t> bytes) {
  ProtoFields fields;
  std::size_t position = 0;
  while (position < bytes.size()) {
    const std::uint64_t key = varint(bytes, position);
    if (key < 8) throw EngineError::invalid("Invalid protobuf field");
    const auto number = static_cast<std::int64_t>(key >> 3);
    switch (key & 7) {
      case 0:
        fields.push_back({number, varint(bytes, position)});
        break;
      case 1:
      case 5: {
        const std::size_t width = (key & 7) == 1 ? 8 : 4;
        // A fixed-width field cut short at the end ends the message quietly.
        if (bytes.size() - position <= width) return fields;
        position += width;
        break;
      }
      case 2: {
        const std::uint64_t length = varint(bytes, position);
        if (length > static_cast<std::uint64_t>(bytes.size() - position)) throw truncated();
        const auto begin = bytes.begin() + static_cast<std::ptrdiff_t>(position);
        fields.push_back({number, ProtoBytes(begin, begin + static_cast<std::ptrdiff_t>(length))});
        position += static_cast<std::size_t>(length);
        break;
      }
      default:
        throw EngineError::invalid("Unsupported protobuf wire type");
    }
  }
  return fields;
}

ProtoFields proto(const SQLValue& value) {
  if (const std::string* text = value.text()) {
    return proto(std::span(reinterpret_cast<const std::uint8_t*>(text->data()), text->size()));
  }
  if (const SQLValue::Blob* blob = value.blob()) return proto(*blob);
  if (value.isNull()) return {};
  throw EngineError::invalid("Expected protobuf bytes");
}

std::vector<std::uint64_t> protoInts(const ProtoFields& fields, std::int64_t number) {
  std::vector<std::uint64_t> values;
  for (const ProtoField& field : fields) {
    if (field.number != number) continue;
    if (const auto* value = std::get_if<std::uint64_t>(&field.value)) values.push_back(*value);
  }
  return values;
}

std::vector<ProtoBytes> protoBytes(const ProtoFields& fields, std::int64_t number) {
  std::vector<ProtoBytes> values;
  for (const ProtoField& field : fields) {
    if (field.number != number) continue;
    if (const auto* value = std::get_if<ProtoBytes>(&field.value)) values.push_back(*value);
  }
  return values;
}

std::int64_t protoInt(const ProtoFields& fields, std::int64_t number) {
  for (auto field = fields.rbegin(); field != fields.rend(); ++field) {
    if (field->number != number) continue;
    if (const auto* value = std::get_if<std::uint64_t>(&field->value)) return static_cast<std::int64_t>(*value);
  }
  return 0;
}

ProtoFields protoMessage(const ProtoFields& fields, std::int64_t number) {
  for (const ProtoField& field : fields) {
    if (field.number != number) continue;
    if (const auto* value = std::get_if<ProtoBytes>(&field.value)) return proto(*value);
  }
  return {};
}

std::optional<std::string> protoText(const ProtoFields& fields, std::int64_t number) {
  for (auto field = fields.rbegin(); field != fields.rend(); ++field) {
    if (field->number != number) continue;
    const auto* value = std::get_if<ProtoBytes>(&field->value);
    if (value == nullptr) continue;
    const std::string_view text(reinterpret_cast<const char*>(value->data()), value->size());
    if (unicode::isValidUTF8(text) && !pythonBlank(text)) return std::string(text);
  }
  return std::nullopt;
}

std::optional<std::int64_t> protoTime(const ProtoFields& fields) {
  if (protoInts(fields, 1).empty()) return std::nullopt;
  const std::int64_t seconds = protoInt(fields, 1);
  std::int64_t millis = 0;
  if (seconds <= 0 || __builtin_mul_overflow(seconds, 1000, &millis)) return std::nullopt;
  if (protoInts(fields, 2).empty()) return millis;
  const std::int64_t nanos = std::min<std::int64_t>(protoInt(fields, 2), 999999999);
  if (__builtin_add_overflow(millis, nanos / 1000000, &millis)) return std::nullopt;
  return millis;
}

std::size_t protoPayloads(const ProtoFields& fields, std::int64_t number) {
  return static_cast<std::size_t>(std::count_if(fields.begin(), fields.end(), [&](const ProtoField& field) {
    return field.number == number && std::holds_alternative<ProtoBytes>(field.value);
  }));
}

void packedInts(const ProtoFields& fields, std::int64_t number, const std::function<void(std::uint64_t)>& visit) {
  for (const ProtoField& field : fields) {
    if (field.number != number) continue;
    if (const auto* value = std::get_if<std::uint64_t>(&field.value)) visit(*value);
  }
  for (const ProtoField& field : fields) {
    if (field.number != number) continue;
    const auto* packed = std::get_if<ProtoBytes>(&field.value);
    if (packed == nullptr) continue;
    std::size_t position = 0;
    std::uint64_t value = 0;
    for (;;) {
      try {
        if (position >= packed->size()) break;
        value = varint(*packed, position);
      } catch (const EngineError&) {
        // The rest of a damaged payload is dropped; the next one is still read.
        break;
      }
      visit(value);
    }
  }
}

}  // namespace pendrel::Harnesses
