// Desktop entry files: the [Desktop Entry] group's keys and the escapes of their string values.
#include "core/engine/base/desktop_entry.h"

#include "core/platform/files.h"

namespace pendrel::DesktopEntry {
namespace {

std::string_view trimmedSpaces(std::string_view text) {
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

}  // namespace

std::optional<Keys> parse(std::string_view text) {
  Keys keys;
  bool inEntry = false, sawEntry = false;
  while (!text.empty()) {
    const auto end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    const std::string_view content = trimmedSpaces(line);
    if (content.empty() || content.front() == '#') continue;
    if (content.front() == '[') {
      inEntry = content == "[Desktop Entry]";
      sawEntry = sawEntry || inEntry;
      continue;
    }
    const auto equals = content.find('=');
    if (!inEntry || equals == std::string_view::npos) continue;
    keys.emplace(std::string(trimmedSpaces(content.substr(0, equals))),
                 std::string(trimmedSpaces(content.substr(equals + 1))));
  }
  if (!sawEntry) return std::nullopt;
  return keys;
}

std::optional<Keys> read(const std::string& path) {
  const auto text = readUTF8File(path);
  if (!text) return std::nullopt;
  return parse(*text);
}

std::string unescaped(std::string_view value) {
  std::string out;
  for (std::size_t i = 0; i < value.size(); ++i) {
    if (value[i] != '\\' || i + 1 == value.size()) {
      out += value[i];
      continue;
    }
    switch (const char next = value[++i]) {
      case 's': out += ' '; break;
      case 'n': out += '\n'; break;
      case 't': out += '\t'; break;
      case 'r': out += '\r'; break;
      case '\\': out += '\\'; break;
      default: out += '\\'; out += next;
    }
  }
  return out;
}

}  // namespace pendrel::DesktopEntry
