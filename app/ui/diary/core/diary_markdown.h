// DiaryMarkdown: the small Markdown of diary texts split into blocks, and each block's inline marks as safe rich text.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace pendrel::DiaryMarkdown {

struct Block {
  enum class Kind { paragraph, item };
  Kind kind = Kind::paragraph;
  // The item's marker ("•" or "12."); empty for a paragraph.
  std::string marker;
  std::string text;

  static Block paragraph(std::string text) { return {Kind::paragraph, {}, std::move(text)}; }
  static Block item(std::string marker, std::string text) { return {Kind::item, std::move(marker), std::move(text)}; }

  friend bool operator==(const Block&, const Block&) = default;
};

// Paragraphs, bulleted and numbered items and "#" headings (as bold
// paragraphs), line by line; every newline character ends a line on its own,
// so a CRLF pair leaves an empty line between two lines.
std::vector<Block> blocks(std::string_view text);

// A block's inline marks (emphasis, strong, code, strikethrough, links) as
// Qt rich text. Every character the agent wrote is escaped; line breaks and
// runs of blanks are kept; a mark without its closing half stays literal.
// Only links whose address `linkable` accepts become anchors (the page
// passes the URL opener's web-address rule); any other is its plain text.
std::string inlineHTML(std::string_view text, bool (*linkable)(std::string_view));

}  // namespace pendrel::DiaryMarkdown
