// DesktopEntry: reading the [Desktop Entry] group of a desktop entry file.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace pendrel::DesktopEntry {

// Keys and their raw values, escapes still in place.
using Keys = std::map<std::string, std::string, std::less<>>;

// The keys of the text's [Desktop Entry] group, keys and values trimmed of
// spaces and tabs; of repeated keys the first counts. Nothing when the text
// has no such group.
std::optional<Keys> parse(std::string_view text);

// parse() of the file, when it is a regular UTF-8 file; nothing otherwise.
std::optional<Keys> read(const std::string& path);

// A string value with its escapes (\s \n \t \r \\) undone.
std::string unescaped(std::string_view value);

}  // namespace pendrel::DesktopEntry
