// Representation texts of JSON values.
#include "core/engine/base/json_repr.h"

#include <cmath>

#include "core/engine/base/text.h"

namespace pendrel {
namespace {

void write(std::string& out, const JSON& value, InfinityText infinity) {
  switch (value.kind()) {
    case JSON::Kind::null: out += "None"; return;
    case JSON::Kind::boolean: out += *value.boolValue() ? "True" : "False"; return;
    case JSON::Kind::integer: out += std::to_string(*value.intValue()); return;
    case JSON::Kind::real: {
      const double number = *value.doubleValue();
      if (infinity == InfinityText::python && std::isinf(number)) {
        out += number > 0 ? "inf" : "-inf";
      } else {
        out += JSON::pythonFloat(number);
      }
      return;
    }
    case JSON::Kind::string: out += pythonRepr(*value.string()); return;
    case JSON::Kind::array: {
      out += '[';
      bool first = true;
      for (const JSON& element : *value.arrayValue()) {
        if (!first) out += ", ";
        first = false;
        write(out, element, infinity);
      }
      out += ']';
      return;
    }
    case JSON::Kind::object: {
      if (const std::string* text = value.writtenText()) {
        write(out, JSON::parse(*text), infinity);
        return;
      }
      // An exact-decimal marker stands for its number.
      if (const auto decimal = value.decimalText()) {
        out += *decimal;
        return;
      }
      out += '{';
      bool first = true;
      for (const auto& [key, member] : *value.pairs()) {
        if (!first) out += ", ";
        first = false;
        out += pythonRepr(key);
        out += ": ";
        write(out, member, infinity);
      }
      out += '}';
      return;
    }
  }
}

}  // namespace

std::string representation(const JSON& value, InfinityText infinity) {
  std::string out;
  write(out, value, infinity);
  return out;
}

std::string reprText(const JSON& value) { return representation(value, InfinityText::word); }

std::string pythonString(const JSON& value) {
  if (const std::string* text = value.string()) return *text;
  return reprText(value);
}

std::string_view pythonTypeName(const JSON& value) {
  switch (value.kind()) {
    case JSON::Kind::boolean: return "bool";
    case JSON::Kind::integer: return "int";
    case JSON::Kind::real: return "float";
    case JSON::Kind::string: return "str";
    case JSON::Kind::array: return "list";
    case JSON::Kind::object: return "dict";
    case JSON::Kind::null: break;
  }
  return "NoneType";
}

JSON setting(JSON value, std::string_view key, JSON member) {
  value.set(key, std::move(member));
  return value;
}

}  // namespace pendrel
