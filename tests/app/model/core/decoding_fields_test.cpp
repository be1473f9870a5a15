// Fields matched once against a record's names read exactly as fields looked up one by one.
#include "app/model/core/decoding.h"

#include <gtest/gtest.h>

#include <array>

namespace pendrel {
namespace {

struct Pair {
  std::optional<std::string> first;
  std::optional<std::string> second;
  std::optional<std::string> other;
  std::string fault;
};

constexpr std::array<std::string_view, 2> names = {"firstName", "secondName"};

// Both ways of reading, for the same document.
std::pair<Pair, Pair> readBoth(std::string_view text) {
  const JSON json = Decoding::parse(text);
  const auto read = [&](bool table) {
    Pair out;
    const Decoding::Where root;
    const Decoding::Value value{json, root, Decoding::Keys::snakeCase};
    try {
      const Decoding::Fields fields = table ? Decoding::Fields(value, names) : Decoding::Fields(value);
      out.second = fields.optional<std::string>("secondName");
      out.first = fields.optional<std::string>("firstName");
      out.other = fields.optional<std::string>("otherName");
      fields.required<std::string>("firstName");
      fields.required<std::string>("secondName");
    } catch (const DecodingError& error) {
      out.fault = error.what();
    }
    return out;
  };
  return {read(false), read(true)};
}

TEST(DecodingFields, ATableOfNamesReadsAsLookUpsDo) {
  const char* documents[] = {
      R"({"first_name":"a","second_name":"b"})",
      R"({"second_name":"b","first_name":"a","other_name":"c"})",
      R"({"first_name":"a","firstName":"z","second_name":null,"secondName":"b"})",
      R"({"x":1,"FIRST_NAME":"a","secondName":"b","second_name":"c"})",
      R"({"first_name":"a"})",
      R"({"first_name":5,"second_name":"b"})",
      R"({})",
      R"([])",
  };
  for (const char* document : documents) {
    const auto [plain, table] = readBoth(document);
    EXPECT_EQ(table.first, plain.first) << document;
    EXPECT_EQ(table.second, plain.second) << document;
    EXPECT_EQ(table.other, plain.other) << document;
    EXPECT_EQ(table.fault, plain.fault) << document;
  }
  EXPECT_EQ(readBoth(R"({"first_name":"a","firstName":"z","second_name":"b"})").second.first, "a");
  EXPECT_EQ(readBoth(R"({"first_name":"a","second_name":null,"secondName":"b"})").second.fault, "secondName is null");
}

}  // namespace
}  // namespace pendrel
