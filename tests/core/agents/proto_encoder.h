// A small protobuf encoder for test fixtures: varint and length-delimited fields, written into SQL scripts as blob literals.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace pendrel::test {

// A message built field by field, in the order the calls make.
class Message {
 public:
  Message& varint(std::uint64_t field, std::uint64_t value) {
    key(field, 0);
    put(value);
    return *this;
  }
  Message& bytes(std::uint64_t field, std::string_view payload) {
    key(field, 2);
    put(payload.size());
    data_ += payload;
    return *this;
  }
  Message& message(std::uint64_t field, const Message& nested) { return bytes(field, nested.data_); }
  Message& packed(std::uint64_t field, std::initializer_list<std::uint64_t> values) {
    return packed(field, std::vector<std::uint64_t>(values));
  }
  Message& packed(std::uint64_t field, const std::vector<std::uint64_t>& values) {
    Message payload;
    for (std::uint64_t value : values) payload.put(value);
    return bytes(field, payload.data_);
  }
  // Bytes as they are, for damaged messages.
  Message& raw(std::string_view bytes) {
    data_ += bytes;
    return *this;
  }

  const std::string& data() const { return data_; }
  // The message as a SQL blob literal.
  std::string sql() const {
    static const char digits[] = "0123456789ABCDEF";
    std::string literal = "X'";
    for (const unsigned char byte : data_) {
      literal += digits[byte >> 4];
      literal += digits[byte & 15];
    }
    return literal + "'";
  }

 private:
  void key(std::uint64_t field, unsigned wire) { put(field << 3 | wire); }
  void put(std::uint64_t value) {
    while (value >= 0x80) {
      data_ += static_cast<char>((value & 0x7F) | 0x80);
      value >>= 7;
    }
    data_ += static_cast<char>(value);
  }

  std::string data_;
};

}  // namespace pendrel::test
