// The one JSON text form: Python json layout, string escapes and float repr.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

#include "core/engine/base/json.h"
#include "core/platform/unicode.h"

namespace pendrel {
namespace {

constexpr char hexDigits[] = "0123456789abcdef";

void appendUnitEscape(std::string& out, unsigned unit) {
  const char text[] = {'\\', 'u', hexDigits[(unit >> 12) & 0xF], hexDigits[(unit >> 8) & 0xF],
                       hexDigits[(unit >> 4) & 0xF], hexDigits[unit & 0xF]};
  out.append(text, sizeof text);
}

class Writer {
 public:
  Writer(std::optional<int> indent, bool ensureASCII, bool compact = false)
      : indent_(indent ? std::optional<int>(std::max(*indent, 0)) : std::nullopt),
        ensureASCII_(ensureASCII),
        compact_(compact) {}

  void value(const JSON& v, int level) {
    switch (v.kind()) {
      case JSON::Kind::null: out_ += "null"; break;
      case JSON::Kind::boolean: out_ += *v.boolValue() ? "true" : "false"; break;
      case JSON::Kind::integer: {
        char digits[24];
        const auto result = std::to_chars(digits, digits + sizeof digits, *v.intValue());
        out_.append(digits, result.ptr);
        break;
      }
      case JSON::Kind::real: out_ += JSON::pythonFloat(*v.doubleValue()); break;
      case JSON::Kind::string: quoted(*v.string()); break;
      case JSON::Kind::array: {
        const JSON::Array& items = *v.arrayValue();
        if (items.empty()) {
          out_ += "[]";
          break;
        }
        out_ += '[';
        for (std::size_t i = 0; i < items.size(); ++i) {
          separator(i, level + 1);
          value(items[i], level + 1);
        }
        lineBreak(level);
        out_ += ']';
        break;
      }
      case JSON::Kind::object: {
        const JSON::Object& members = *v.pairs();
        if (members.empty()) {
          out_ += "{}";
          break;
        }
        out_ += '{';
        for (std::size_t i = 0; i < members.size(); ++i) {
          separator(i, level + 1);
          quoted(members[i].first);
          out_ += compact_ ? ":" : ": ";
          value(members[i].second, level + 1);
        }
        lineBreak(level);
        out_ += '}';
        break;
      }
    }
  }

  std::string take() { return std::move(out_); }

 private:
  void separator(std::size_t index, int level) {
    if (index > 0) out_ += indent_ || compact_ ? "," : ", ";
    lineBreak(level);
  }

  void lineBreak(int level) {
    if (!indent_) return;
    out_ += '\n';
    out_.append(static_cast<std::size_t>(*indent_) * static_cast<std::size_t>(level), ' ');
  }

  bool plain(unsigned char c) const {
    return c >= 0x20 && c != '"' && c != '\\' && (!ensureASCII_ || c < 0x7F);
  }

  void quoted(const std::string& text) {
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const auto* end = p + text.size();
    out_ += '"';
    while (p < end) {
      const auto* run = p;
      while (p < end && plain(*p)) ++p;
      out_.append(reinterpret_cast<const char*>(run), static_cast<std::size_t>(p - run));
      if (p == end) break;
      const unsigned char c = *p;
      switch (c) {
        case '"': out_ += "\\\""; ++p; continue;
        case '\\': out_ += "\\\\"; ++p; continue;
        case '\b': out_ += "\\b"; ++p; continue;
        case '\t': out_ += "\\t"; ++p; continue;
        case '\n': out_ += "\\n"; ++p; continue;
        case '\f': out_ += "\\f"; ++p; continue;
        case '\r': out_ += "\\r"; ++p; continue;
        default: break;
      }
      if (c < 0x80) {
        appendUnitEscape(out_, c);
        ++p;
        continue;
      }
      // Only ensureASCII stops at bytes of 128 and above. Text that is not
      // UTF-8 cannot come from the parser; its stray bytes print as U+FFFD.
      char32_t scalar;
      const std::size_t length = unicode::decodeWellFormed(p, end, scalar);
      if (length == 0) {
        scalar = 0xFFFD;
        ++p;
      } else {
        p += length;
      }
      if (scalar >= 0x10000) {
        appendUnitEscape(out_, 0xD800 + ((scalar - 0x10000) >> 10));
        appendUnitEscape(out_, 0xDC00 + ((scalar - 0x10000) & 0x3FF));
      } else {
        appendUnitEscape(out_, scalar);
      }
    }
    out_ += '"';
  }

  std::optional<int> indent_;
  bool ensureASCII_;
  bool compact_;
  std::string out_;
};

}  // namespace

std::string JSON::pythonText(std::optional<int> indent, bool ensureASCII) const {
  Writer writer(indent, ensureASCII);
  writer.value(*this, 0);
  return writer.take();
}

std::string JSON::compactText() const {
  Writer writer(std::nullopt, false, true);
  writer.value(*this, 0);
  return writer.take();
}

std::string JSON::pythonFloat(double value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
  // Shortest round-trip digits in scientific form: [-]d[.ddd]e(+|-)XX.
  char buffer[32];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
  const std::string_view text(buffer, static_cast<std::size_t>(result.ptr - buffer));
  const std::size_t e = text.find('e');
  const bool negative = text.front() == '-';
  std::string digits;
  for (char c : text.substr(negative ? 1 : 0, e - (negative ? 1 : 0))) {
    if (c != '.') digits += c;
  }
  int exponent = 0;
  std::from_chars(text.data() + e + 1 + (text[e + 1] == '+'), text.data() + text.size(), exponent);

  std::string out = negative ? "-" : "";
  // Python's repr: positional between 1e-4 and 1e16, exponential elsewhere.
  if (exponent >= -4 && exponent < 16) {
    if (exponent < 0) {
      out += "0.";
      out.append(static_cast<std::size_t>(-exponent - 1), '0');
      out += digits;
    } else {
      const auto whole = static_cast<std::size_t>(exponent) + 1;
      if (digits.size() <= whole) {
        out += digits;
        out.append(whole - digits.size(), '0');
        out += ".0";
      } else {
        out.append(digits, 0, whole);
        out += '.';
        out.append(digits, whole);
      }
    }
    return out;
  }
  out += digits[0];
  if (digits.size() > 1) {
    out += '.';
    out.append(digits, 1);
  }
  out += exponent < 0 ? "e-" : "e+";
  const int magnitude = std::abs(exponent);
  if (magnitude < 10) out += '0';
  out += std::to_string(magnitude);
  return out;
}

}  // namespace pendrel
