// The one JSON text form: Python json layout, string escapes and float repr.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <string>
#include <utility>

#include "core/engine/base/json.h"
#include "core/engine/base/json_pieces.h"
#include "core/engine/base/json_text.h"

namespace pendrel {
namespace {

class Writer {
 public:
  using Sink = std::function<void(std::string_view)>;

  Writer(std::optional<int> indent, bool ensureASCII, bool compact = false, const Sink* sink = nullptr)
      : indent_(indent ? std::optional<int>(std::max(*indent, 0)) : std::nullopt),
        ensureASCII_(ensureASCII),
        compact_(compact),
        sink_(sink) {}

  void value(const JSON& v, int level) {
    switch (v.kind()) {
      case JSON::Kind::null: out_.put("null"); break;
      case JSON::Kind::boolean: out_.put(*v.boolValue() ? "true" : "false"); break;
      case JSON::Kind::integer: {
        // Twenty characters hold every 64-bit integer and its sign.
        char* at = out_.room(20);
        out_.done(std::to_chars(at, at + 20, *v.intValue()).ptr);
        break;
      }
      case JSON::Kind::real: out_.put(JSON::pythonFloat(*v.doubleValue())); break;
      case JSON::Kind::string: quoted(*v.string()); break;
      case JSON::Kind::array: {
        const JSON::Array& items = *v.arrayValue();
        if (items.empty()) {
          out_.put("[]");
          break;
        }
        out_.put('[');
        for (std::size_t i = 0; i < items.size(); ++i) {
          spill();
          separator(i, level + 1);
          value(items[i], level + 1);
        }
        lineBreak(level);
        out_.put(']');
        break;
      }
      case JSON::Kind::object: {
        if (const std::string* text = v.writtenText()) {
          int inside = level;
          relaid(*text, inside);
          break;
        }
        const JSON::Object& members = *v.pairs();
        if (members.empty()) {
          out_.put("{}");
          break;
        }
        out_.put('{');
        for (std::size_t i = 0; i < members.size(); ++i) {
          spill();
          separator(i, level + 1);
          quoted(members[i].first);
          out_.put(compact_ ? ":" : ": ");
          value(members[i].second, level + 1);
        }
        lineBreak(level);
        out_.put('}');
        break;
      }
    }
  }

  // Room for the value's text, made once rather than the text moving into
  // larger room again and again as it grows: each move copies it into fresh
  // pages, and on a virtual machine their faults cost more than the writing.
  void reserveFor(const JSON& v) { out_.reserve(expectedSize(v, 0)); }

  std::string take() { return out_.take(); }

  // Hands what is written so far to the sink once it fills a piece.
  void spill(std::size_t piece = pieceSize) {
    if (sink_ == nullptr || out_.size() < piece) return;
    (*sink_)(out_.text());
    out_.clear();
  }
  // Hands the rest to the sink.
  void finish() {
    if (out_.size() != 0) spill(0);
  }

 private:
  // About the size of the value's text: short by its strings' escapes, long by a separator per container.
  std::size_t expectedSize(const JSON& v, int level) const {
    switch (v.kind()) {
      case JSON::Kind::null: return 4;
      case JSON::Kind::boolean: return 5;
      case JSON::Kind::integer: return digits(*v.intValue());
      // The longest float text, as "-1.2345678901234567e-308".
      case JSON::Kind::real: return 24;
      case JSON::Kind::string: return v.string()->size() + 2;
      case JSON::Kind::array: {
        const JSON::Array& items = *v.arrayValue();
        std::size_t size = 2 + lineWidth(level);
        for (const JSON& item : items) size += separatorWidth() + lineWidth(level + 1) + expectedSize(item, level + 1);
        return size;
      }
      case JSON::Kind::object: {
        // As much as relaid() makes room for.
        if (const std::string* text = v.writtenText()) return text->size() + text->size() / (compact_ ? 4 : 1);
        const JSON::Object& members = *v.pairs();
        std::size_t size = 2 + lineWidth(level);
        for (const auto& [key, member] : members) {
          size += separatorWidth() + lineWidth(level + 1) + key.size() + (compact_ ? 3 : 4) +
                  expectedSize(member, level + 1);
        }
        return size;
      }
    }
    return 0;
  }

  static std::size_t digits(std::int64_t value) {
    std::size_t count = value < 0 ? 2 : 1;
    // Negated through unsigned, for the lowest value has no positive twin.
    for (std::uint64_t rest = value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
         rest >= 10; rest /= 10) {
      ++count;
    }
    return count;
  }

  std::size_t separatorWidth() const { return indent_ || compact_ ? 1 : 2; }
  std::size_t lineWidth(int level) const {
    return indent_ ? 1 + static_cast<std::size_t>(*indent_) * static_cast<std::size_t>(level) : 0;
  }

  void separator(std::size_t index, int level) {
    if (index > 0) out_.put(indent_ || compact_ ? "," : ", ");
    lineBreak(level);
  }

  void lineBreak(int level) {
    if (!indent_) return;
    const std::size_t spaces = static_cast<std::size_t>(*indent_) * static_cast<std::size_t>(level);
    char* at = out_.room(spaces + 1);
    *at = '\n';
    std::memset(at + 1, ' ', spaces);
    out_.done(at + 1 + spaces);
  }

  void quoted(std::string_view text) {
    out_.put('"');
    out_.escaped(text, ensureASCII_);
    out_.put('"');
  }


 public:
  // Text in compactText's form, laid out as this writer lays out the tree
  // it stands for: separators, line breaks and, for ensureASCII, the bytes
  // from 0x7F up inside strings. Its escapes are already those of quoted().
  // The text may be a piece of a longer one that ends between two tokens;
  // level is where the next piece goes on.
  void relaid(std::string_view text, int& level) {
    // Room for the layout's white space and for what follows: growing past
    // a text this large would copy it again. A sink takes it piece by piece.
    if (sink_ == nullptr) out_.reserve(text.size() + text.size() / (compact_ ? 4 : 1));
    if (compact_) {
      out_.put(text);
      return;
    }
    std::size_t at = 0;
    if (open_ != 0 && !text.empty()) {
      // The bracket that ended the last piece: empty when this one closes it.
      const bool empty = text[0] == (open_ == '{' ? '}' : ']');
      out_.put(std::exchange(open_, 0));
      if (empty) {
        out_.put(text[at++]);
      } else {
        lineBreak(++level);
      }
    }
    while (at < text.size()) {
      spill();
      const char c = text[at];
      switch (c) {
        case '"': {
          std::size_t close = at + 1;
          while (text[close] != '"') close += text[close] == '\\' ? 2 : 1;
          relaidString(text.substr(at, close + 1 - at));
          at = close + 1;
          break;
        }
        case '{':
        case '[':
          if (at + 1 == text.size()) {
            // Whether it is empty shows in the next piece.
            open_ = c;
            ++at;
            break;
          }
          out_.put(c);
          if (text[at + 1] == (c == '{' ? '}' : ']')) {
            out_.put(text[at + 1]);
            at += 2;
            break;
          }
          lineBreak(++level);
          ++at;
          break;
        case '}':
        case ']':
          lineBreak(--level);
          out_.put(c);
          ++at;
          break;
        case ',':
          separator(1, level);
          ++at;
          break;
        case ':':
          out_.put(": ");
          ++at;
          break;
        default: {
          const std::size_t stop = std::min(text.find_first_of(",:]}", at), text.size());
          out_.put(text.substr(at, stop - at));
          at = stop;
        }
      }
    }
  }

 private:
  // A quoted string of compact text: its escapes stay, and only bytes from
  // 0x7F up differ between the layouts.
  void relaidString(std::string_view quotedText) {
    if (!ensureASCII_) {
      out_.put(quotedText);
      return;
    }
    const std::string_view inner = quotedText.substr(1, quotedText.size() - 2);
    out_.put('"');
    std::size_t at = 0;
    while (at < inner.size()) {
      const std::size_t escape = std::min(inner.find('\\', at), inner.size());
      out_.escaped(inner.substr(at, escape - at), true);
      if (escape == inner.size()) break;
      const std::size_t length = inner[escape + 1] == 'u' ? 6 : 2;
      out_.put(inner.substr(escape, length));
      at = escape + length;
    }
    out_.put('"');
  }

  // Pieces large enough that handing them over costs little beside writing them.
  static constexpr std::size_t pieceSize = std::size_t{1} << 16;

  std::optional<int> indent_;
  // An opening bracket that ended a piece of relaid text, not yet written.
  char open_ = 0;
  bool ensureASCII_;
  bool compact_;
  const Sink* sink_;
  TextBuffer out_;
};

}  // namespace

std::string JSON::pythonText(std::optional<int> indent, bool ensureASCII) const {
  Writer writer(indent, ensureASCII);
  writer.reserveFor(*this);
  writer.value(*this, 0);
  return writer.take();
}

void writeText(const JSON& value, std::optional<int> indent, bool ensureASCII,
               const std::function<void(std::string_view)>& sink) {
  Writer writer(indent, ensureASCII, false, &sink);
  writer.value(value, 0);
  writer.finish();
}

// The writer keeps a pointer to the sink, so both live here, apart from the caller.
struct TextLayout::Layout {
  Layout(std::optional<int> indent, bool ensureASCII, Sink given)
      : sink(std::move(given)), writer(indent, ensureASCII, false, &sink) {}

  Sink sink;
  Writer writer;
  int level = 0;
};

TextLayout::TextLayout(std::optional<int> indent, bool ensureASCII, Sink sink)
    : layout_(std::make_unique<Layout>(indent, ensureASCII, std::move(sink))) {}

TextLayout::~TextLayout() = default;

void TextLayout::operator()(std::string_view compact) { layout_->writer.relaid(compact, layout_->level); }

void TextLayout::finish() { layout_->writer.finish(); }

std::string JSON::compactText() const& {
  Writer writer(std::nullopt, false, true);
  writer.reserveFor(*this);
  writer.value(*this, 0);
  return writer.take();
}

std::string JSON::compactText() && {
  if (writtenText()) {
    std::string* text = mutablePairs()->front().second.payload_.string;
    return text ? std::move(*text) : std::string();
  }
  return compactText();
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
