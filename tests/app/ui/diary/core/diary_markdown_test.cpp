// The diary's block grammar and its inline marks, which must never let agent text become markup.
#include "app/ui/diary/core/diary_markdown.h"

#include <gtest/gtest.h>

namespace pendrel {
namespace {

using DiaryMarkdown::Block;

TEST(DiaryMarkdownTest, BlocksFollowTheLineGrammar) {
  struct Case {
    std::string text;
    std::vector<Block> blocks;
  };
  const std::vector<Case> cases = {
      {"", {}},
      {"\n \t\n\u3000", {}},
      {"one\ntwo\n\nthree", {Block::paragraph("one\ntwo"), Block::paragraph("three")}},
      {"- a\n* b\n\u2022 c", {Block::item("\u2022", "a"), Block::item("\u2022", "b"), Block::item("\u2022", "c")}},
      {"text\n- item\nafter", {Block::paragraph("text"), Block::item("\u2022", "item"), Block::paragraph("after")}},
      {"12. Twelve", {Block::item("12.", "Twelve")}},
      {"3.  two blanks", {Block::item("3.", " two blanks")}},
      {"\u00BD. x", {Block::item("\u00BD.", "x")}},
      {"\u0663. Arabic-Indic", {Block::item("\u0663.", "Arabic-Indic")}},
      {"1.5 hours", {Block::paragraph("1.5 hours")}},
      {"a1. letter first", {Block::paragraph("a1. letter first")}},
      {"7.   ", {Block::paragraph("7.")}},
      {"1) paren", {Block::paragraph("1) paren")}},
      {"## Title", {Block::paragraph("**Title**")}},
      {"#Word", {Block::paragraph("**Word**")}},
      {"###", {Block::paragraph("****")}},
      {"para\n# Head\nnext", {Block::paragraph("para"), Block::paragraph("**Head**"), Block::paragraph("next")}},
      {"    - indented", {Block::item("\u2022", "indented")}},
      {"one\r\ntwo", {Block::paragraph("one"), Block::paragraph("two")}},
      {"a\u2028b\u0085c", {Block::paragraph("a\nb\nc")}},
      {"+ plus\n> quote", {Block::paragraph("+ plus\n> quote")}},
  };
  for (const Case& c : cases) EXPECT_EQ(DiaryMarkdown::blocks(c.text), c.blocks) << c.text;
}

bool httpsOnly(std::string_view url) { return url.substr(0, 8) == "https://" && url.size() > 8; }

TEST(DiaryMarkdownTest, InlineMarksAreFormattedAndEverythingElseIsEscaped) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"**bold** and *em*", "<b>bold</b> and <i>em</i>"},
      {"`a<b>` ~~gone~~", "<code>a&lt;b&gt;</code> <s>gone</s>"},
      {"<script>alert('x')</script>", "&lt;script&gt;alert(&#39;x&#39;)&lt;/script&gt;"},
      {"[site](https://example.com/a?b=1&c=2)", "<a href=\"https://example.com/a?b=1&amp;c=2\">site</a>"},
      {"[run](javascript:alert(1))", "run"},
      {"[file](file:///etc/passwd)", "file"},
      {"[x](https://a.b/\"onmouseover=)", "<a href=\"https://a.b/&quot;onmouseover=\">x</a>"},
      {"line one\nline  two", "line one<br>line  two"},
      {"**unclosed and * lone", "**unclosed and * lone"},
      {"\\*not em\\*", "*not em*"},
      {"snake_case_name", "snake_case_name"},
      {"_under_ and __strong__", "<i>under</i> and <b>strong</b>"},
  };
  for (const auto& [text, html] : cases) EXPECT_EQ(DiaryMarkdown::inlineHTML(text, httpsOnly), html) << text;
}

}  // namespace
}  // namespace pendrel
