// The protobuf wire reader: field lists and their failures from byte examples, SQL column forms, and every accessor.
#include "core/agents/protobuf.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "tests/support/engine_errors.h"

namespace pendrel {
namespace {

using Harnesses::ProtoBytes;
using Harnesses::ProtoFields;

ProtoBytes bytes(std::initializer_list<int> values) {
  ProtoBytes result;
  for (int value : values) result.push_back(static_cast<std::uint8_t>(value));
  return result;
}

ProtoBytes text(const std::string& value) { return ProtoBytes(value.begin(), value.end()); }

TEST(Protobuf, FieldLists) {
  struct Case {
    ProtoBytes data;
    ProtoFields fields;
  };
  const Case cases[] = {
      {{}, {}},
      {bytes({0x08, 0x96, 0x01}), {{1, std::uint64_t{150}}}},
      {bytes({0x12, 0x03, 0x61, 0x62, 0x63}), {{2, text("abc")}}},
      {bytes({0x12, 0x00}), {{2, ProtoBytes{}}}},
      // A fixed-width field cut short at the end ends the list without an error.
      {bytes({0x09, 0x01, 0x02}), {}},
      {bytes({0x08, 0x01, 0x0D, 0x00, 0x00, 0x00, 0x00, 0x08, 0x02}), {{1, std::uint64_t{1}}, {1, std::uint64_t{2}}}},
      {bytes({0x08, 0x01, 0x09, 1, 2, 3, 4, 5, 6, 7, 8, 0x10, 0x05}), {{1, std::uint64_t{1}}, {2, std::uint64_t{5}}}},
      {bytes({0x08, 0x01, 0x0D, 0x00, 0x00, 0x00, 0x00}), {{1, std::uint64_t{1}}}},
      // Ten bytes: bits past 63 are dropped.
      {bytes({0x08, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x01}), {{1, UINT64_MAX}}},
      {bytes({0x08, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F}), {{1, UINT64_MAX}}},
      // A field number as large as a key can hold.
      {bytes({0xF8, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x01, 0x07}),
       {{std::int64_t{0x1FFFFFFFFFFFFFFF}, std::uint64_t{7}}}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Harnesses::proto(c.data), c.fields) << testing::PrintToString(c.data);
  }
}

TEST(Protobuf, Failures) {
  struct Case {
    ProtoBytes data;
    const char* message;
  };
  const Case cases[] = {
      {bytes({0x00}), "Invalid protobuf field"},
      {bytes({0x07}), "Invalid protobuf field"},
      {bytes({0x0B}), "Unsupported protobuf wire type"},
      {bytes({0x0C}), "Unsupported protobuf wire type"},
      {bytes({0x0E}), "Unsupported protobuf wire type"},
      {bytes({0x0F}), "Unsupported protobuf wire type"},
      {bytes({0x08}), "Truncated protobuf"},
      {bytes({0x08, 0x80}), "Truncated protobuf"},
      {bytes({0x12}), "Truncated protobuf"},
      {bytes({0x12, 0x05, 0x61}), "Truncated protobuf"},
      {bytes({0x80}), "Truncated protobuf"},
      // A length past every size: compared as unsigned, never wrapped.
      {bytes({0x12, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x01, 0x61}), "Truncated protobuf"},
      {bytes({0x08, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x01}), "Truncated protobuf"},
      // A good field first: no partial list comes back.
      {bytes({0x08, 0x01, 0x1B}), "Unsupported protobuf wire type"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(test::errorMessage([&] { Harnesses::proto(c.data); }), c.message) << testing::PrintToString(c.data);
  }
}

TEST(Protobuf, Varint) {
  const ProtoBytes data = bytes({0x96, 0x01, 0x05});
  std::size_t position = 0;
  EXPECT_EQ(Harnesses::varint(data, position), 150u);
  EXPECT_EQ(position, 2u);
  EXPECT_EQ(Harnesses::varint(data, position), 5u);
  EXPECT_EQ(test::errorMessage([&] { Harnesses::varint(data, position); }), "Truncated protobuf");
}

TEST(Protobuf, SQLValues) {
  EXPECT_EQ(Harnesses::proto(SQLValue(bytes({0x08, 0x96, 0x01}))), (ProtoFields{{1, std::uint64_t{150}}}));
  EXPECT_EQ(Harnesses::proto(SQLValue("\x12\x01x")), (ProtoFields{{2, text("x")}}));
  EXPECT_EQ(Harnesses::proto(SQLValue(nullptr)), ProtoFields{});
  EXPECT_EQ(test::errorMessage([] { Harnesses::proto(SQLValue(1.5)); }), "Expected protobuf bytes");
  EXPECT_EQ(test::errorMessage([] { Harnesses::proto(SQLValue(8)); }), "Expected protobuf bytes");
}

TEST(Protobuf, Accessors) {
  // Field 1: int 1, bytes "a", int 2^64 - 1; field 2: bytes, bytes "x", blank.
  const ProtoFields fields = {{1, std::uint64_t{1}}, {1, text("a")}, {1, UINT64_MAX},
                              {2, bytes({0x08, 0x07})}, {2, text("x")}, {2, text(" ")}};
  EXPECT_EQ(Harnesses::protoInts(fields, 1), (std::vector<std::uint64_t>{1, UINT64_MAX}));
  EXPECT_EQ(Harnesses::protoBytes(fields, 1), std::vector<ProtoBytes>{text("a")});
  EXPECT_EQ(Harnesses::protoInt(fields, 1), -1);
  EXPECT_EQ(Harnesses::protoInt(fields, 2), 0);
  EXPECT_EQ(Harnesses::protoInt(fields, 9), 0);
  EXPECT_EQ(Harnesses::protoMessage(fields, 2), (ProtoFields{{1, std::uint64_t{7}}}));
  EXPECT_EQ(Harnesses::protoMessage(fields, 9), ProtoFields{});
  // Only the first payload is parsed, and its error passes on.
  EXPECT_EQ(test::errorMessage([] { Harnesses::protoMessage({{1, bytes({0x08})}, {1, text("")}}, 1); }),
            "Truncated protobuf");
  EXPECT_EQ(Harnesses::protoText(fields, 2), "x");
  EXPECT_EQ(Harnesses::protoText(fields, 1), "a");
  EXPECT_EQ(Harnesses::protoText(fields, 9), std::nullopt);
  // Text is returned untrimmed; a value that is not UTF-8 is passed over.
  EXPECT_EQ(Harnesses::protoText({{3, text(" y ")}, {3, bytes({0x61, 0xFF})}}, 3), " y ");
  EXPECT_EQ(Harnesses::protoText({{3, bytes({0xC0, 0x80})}, {3, text("\t")}}, 3), std::nullopt);
}

TEST(Protobuf, Times) {
  struct Case {
    ProtoFields fields;
    std::optional<std::int64_t> millis;
  };
  const auto seconds = [](std::uint64_t value) { return Harnesses::ProtoField{1, value}; };
  const auto nanos = [](std::uint64_t value) { return Harnesses::ProtoField{2, value}; };
  const Case cases[] = {
      {{seconds(1700000000), nanos(1999999999)}, 1700000000999},
      {{seconds(1700000000), nanos(2500000)}, 1700000000002},
      {{seconds(1700000000)}, 1700000000000},
      // Negative nanoseconds count back, truncated toward zero.
      {{seconds(1700000000), nanos(static_cast<std::uint64_t>(-1500000))}, 1699999999999},
      {{seconds(0), nanos(5)}, std::nullopt},
      {{seconds(static_cast<std::uint64_t>(-5))}, std::nullopt},
      {{nanos(5)}, std::nullopt},
      {{{1, text("1")}}, std::nullopt},
      // Times that do not fit 64 bits are absent, not wrapped.
      {{seconds(9223372036854776)}, std::nullopt},
      {{seconds(9223372036854775), nanos(999999999)}, std::nullopt},
      {{seconds(9223372036854775), nanos(807000000)}, INT64_MAX},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Harnesses::protoTime(c.fields), c.millis) << testing::PrintToString(c.fields.size());
  }
}

// The values packedInts hands over, in order.
std::vector<std::uint64_t> packed(const ProtoFields& fields, std::int64_t number) {
  std::vector<std::uint64_t> values;
  Harnesses::packedInts(fields, number, [&](std::uint64_t value) { values.push_back(value); });
  return values;
}

TEST(Protobuf, PackedInts) {
  EXPECT_EQ(packed({{4, std::uint64_t{7}}, {4, bytes({0x01, 0x02, 0x96})}}, 4),
            (std::vector<std::uint64_t>{7, 1, 2}));
  // Plain values come first; each payload is read on its own; an empty one adds nothing.
  EXPECT_EQ(packed({{4, bytes({0x05, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x01})},
                    {4, ProtoBytes{}},
                    {4, bytes({0x96, 0x01})},
                    {5, std::uint64_t{9}},
                    {4, std::uint64_t{3}}},
                   4),
            (std::vector<std::uint64_t>{3, 5, 150}));
}

}  // namespace
}  // namespace pendrel
