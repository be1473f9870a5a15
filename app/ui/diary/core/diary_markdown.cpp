// DiaryMarkdown: the line grammar of diary blocks and a bounded inline reader that never passes markup through.
#include "app/ui/diary/core/diary_markdown.h"

#include <cctype>
#include <optional>

#include "core/platform/unicode.h"

namespace pendrel::DiaryMarkdown {

namespace {

bool isNewline(char32_t c) { return (c >= 0x0A && c <= 0x0D) || c == 0x85 || c == 0x2028 || c == 0x2029; }

std::vector<std::string_view> lines(std::string_view text) {
  std::vector<std::string_view> found;
  std::size_t start = 0;
  std::size_t offset = 0;
  while (offset < text.size()) {
    const std::size_t at = offset;
    if (isNewline(unicode::nextScalar(text, offset))) {
      found.push_back(text.substr(start, at - start));
      start = offset;
    }
  }
  found.push_back(text.substr(start));
  return found;
}

bool startsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

// "12. x" gives the marker "12." and the text "x"; nothing unless every
// character before the first "." is a number and a blank follows it.
std::optional<Block> numbered(std::string_view line) {
  const std::size_t dot = line.find('.');
  if (dot == std::string_view::npos || dot == 0 || dot + 1 >= line.size() || line[dot + 1] != ' ') return std::nullopt;
  for (std::string_view character : unicode::graphemes(line.substr(0, dot))) {
    if (!unicode::isNumberCharacter(character)) return std::nullopt;
  }
  return Block::item(std::string(line.substr(0, dot + 1)), std::string(line.substr(dot + 2)));
}

std::string heading(std::string_view line) {
  const std::size_t text = line.find_first_not_of('#');
  const std::string_view rest = text == std::string_view::npos ? std::string_view() : line.substr(text);
  return "**" + std::string(unicode::trimmed(rest, unicode::isHorizontalSpace)) + "**";
}

}  // namespace

std::vector<Block> blocks(std::string_view text) {
  std::vector<Block> out;
  std::string open;
  bool hasOpen = false;
  const auto close = [&] {
    if (hasOpen) out.push_back(Block::paragraph(std::move(open)));
    open.clear();
    hasOpen = false;
  };
  for (std::string_view raw : lines(text)) {
    const std::string_view line = unicode::trimmed(raw, unicode::isHorizontalSpace);
    if (line.empty()) {
      close();
    } else if (startsWith(line, "- ") || startsWith(line, "* ") || startsWith(line, "\u2022 ")) {
      close();
      out.push_back(Block::item("\u2022", std::string(line.substr(line.find(' ') + 1))));
    } else if (auto item = numbered(line)) {
      close();
      out.push_back(std::move(*item));
    } else if (line.front() == '#') {
      close();
      out.push_back(Block::paragraph(heading(line)));
    } else {
      if (hasOpen) open += '\n';
      open += line;
      hasOpen = true;
    }
  }
  close();
  return out;
}

namespace {

void escape(std::string& out, char c) {
  switch (c) {
    case '&': out += "&amp;"; break;
    case '<': out += "&lt;"; break;
    case '>': out += "&gt;"; break;
    case '"': out += "&quot;"; break;
    case '\'': out += "&#39;"; break;
    case '\n': out += "<br>"; break;
    default: out += c;
  }
}

void escape(std::string& out, std::string_view text) {
  for (char c : text) escape(out, c);
}

bool isPunctuation(char c) { return c > 0x20 && c < 0x7F && !std::isalnum(static_cast<unsigned char>(c)); }

using Linkable = bool (*)(std::string_view);

void render(std::string& out, std::string_view text, Linkable linkable);

// A span between `mark` and the next `mark`, not beginning or ending with a blank.
bool span(std::string& out, std::string_view text, std::size_t& i, std::string_view mark, std::string_view tag,
          Linkable linkable) {
  if (text.substr(i, mark.size()) != mark) return false;
  const std::size_t from = i + mark.size();
  const std::size_t to = text.find(mark, from);
  if (to == std::string_view::npos || to == from) return false;
  const std::string_view inner = text.substr(from, to - from);
  // Underscores inside a word are part of it (snake_case).
  const auto wordAt = [&](std::size_t at) { return at < text.size() && std::isalnum(static_cast<unsigned char>(text[at])); };
  if (mark.front() == '_' && ((i > 0 && wordAt(i - 1)) || wordAt(to + mark.size()))) return false;
  if (inner.front() == ' ' || inner.back() == ' ' || inner.front() == '\n' || inner.back() == '\n') return false;
  out += '<' + std::string(tag) + '>';
  render(out, inner, linkable);
  out += "</" + std::string(tag) + '>';
  i = to + mark.size();
  return true;
}

bool code(std::string& out, std::string_view text, std::size_t& i) {
  if (text[i] != '`') return false;
  const std::size_t to = text.find('`', i + 1);
  if (to == std::string_view::npos || to == i + 1) return false;
  out += "<code>";
  escape(out, text.substr(i + 1, to - i - 1));
  out += "</code>";
  i = to + 1;
  return true;
}

bool link(std::string& out, std::string_view text, std::size_t& i, Linkable linkable) {
  if (text[i] != '[') return false;
  const std::size_t middle = text.find("](", i + 1);
  if (middle == std::string_view::npos) return false;
  // The address may hold balanced parentheses of its own.
  std::size_t end = middle + 2;
  for (int depth = 0; end < text.size() && (text[end] != ')' || depth > 0); ++end) {
    if (text[end] == '(') ++depth;
    if (text[end] == ')') --depth;
  }
  if (end >= text.size()) return false;
  const std::string_view label = text.substr(i + 1, middle - i - 1);
  const std::string_view url = text.substr(middle + 2, end - middle - 2);
  if (linkable(url)) {
    out += "<a href=\"";
    escape(out, url);
    out += "\">";
    render(out, label, linkable);
    out += "</a>";
  } else {
    render(out, label, linkable);
  }
  i = end + 1;
  return true;
}

void render(std::string& out, std::string_view text, Linkable linkable) {
  std::size_t i = 0;
  while (i < text.size()) {
    if (text[i] == '\\' && i + 1 < text.size() && isPunctuation(text[i + 1])) {
      escape(out, text[i + 1]);
      i += 2;
    } else if (!code(out, text, i) && !span(out, text, i, "**", "b", linkable) &&
               !span(out, text, i, "__", "b", linkable) && !span(out, text, i, "~~", "s", linkable) &&
               !span(out, text, i, "*", "i", linkable) && !span(out, text, i, "_", "i", linkable) &&
               !link(out, text, i, linkable)) {
      escape(out, text[i]);
      ++i;
    }
  }
}

}  // namespace

std::string inlineHTML(std::string_view text, bool (*linkable)(std::string_view)) {
  std::string out;
  render(out, text, linkable);
  return out;
}

}  // namespace pendrel::DiaryMarkdown
