// Written JSON: text built by JSONText prints in every layout as the tree it stands for, reads back as that tree, and equals it.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "core/engine/base/json.h"
#include "core/engine/base/json_repr.h"
#include "core/engine/base/json_text.h"

namespace pendrel {
namespace {

using namespace std::string_literals;

// Strings that look like structure, every escape, non-ASCII text (two, three
// and four bytes, DEL, and a stray byte, which only printers take: parsing,
// and so comparing a written value, refuses it), empty and nested
// containers, numbers.
JSON awkwardTree(bool strayByte) {
  return JSON::object(
      {{"plain", "a,b:c]d}e{f[g"},
       {"escapes", "q\" b\\ \b\f\n\r\t \x01 \x1f end\\"},
       {"wide", std::string("caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80 \x7f") + (strayByte ? " \xff." : ".")},
       {"k\xc3\xa9y, \"quoted\": ", JSON::array({JSON::array(), JSON::object(), JSON::array({JSON::object()})})},
       {"numbers", JSON::array({0, -12, 2.5, -1e-7, 1e22, true, false, nullptr})},
       {"nested", JSON::object({{"rows", JSON::array({JSON::object({{"id", "x"}, {"tags", JSON::array({"a", "b"})}})})},
                                {"", ""}})}});
}

// The value JSONText writes for the tree.
JSON writtenOf(const JSON& tree) {
  JSONText out;
  out.tree(tree);
  return JSON::written(out.take());
}

TEST(JSONTextTest, WrittenTreePrintsInEveryLayoutAsTheTree) {
  const JSON tree = awkwardTree(true);
  const JSON written = writtenOf(tree);
  // The written value also sits inside a tree, one level down.
  const JSON outer = JSON::array({1, written, JSON::object({{"inner", written}})});
  const JSON expanded = JSON::array({1, tree, JSON::object({{"inner", tree}})});
  struct Layout {
    std::optional<int> indent;
    bool ensureASCII;
  };
  for (const Layout layout : {Layout{std::nullopt, false}, Layout{std::nullopt, true}, Layout{2, false},
                              Layout{2, true}, Layout{0, false}, Layout{4, true}}) {
    SCOPED_TRACE(std::to_string(layout.indent.value_or(-1)) + (layout.ensureASCII ? " ascii" : ""));
    EXPECT_EQ(written.pythonText(layout.indent, layout.ensureASCII), tree.pythonText(layout.indent, layout.ensureASCII));
    EXPECT_EQ(outer.pythonText(layout.indent, layout.ensureASCII), expanded.pythonText(layout.indent, layout.ensureASCII));
  }
  EXPECT_EQ(written.compactText(), tree.compactText());
  EXPECT_EQ(outer.compactText(), expanded.compactText());
  EXPECT_EQ(*written.writtenText(), tree.compactText());
  EXPECT_EQ(tree.writtenText(), nullptr);
}

TEST(JSONTextTest, WrittenValueReadsAsItsTree) {
  const JSON tree = awkwardTree(false);
  const JSON written = writtenOf(tree);
  const JSON outer = JSON::array({1, written, JSON::object({{"inner", written}})});
  const JSON expanded = JSON::array({1, tree, JSON::object({{"inner", tree}})});
  EXPECT_EQ(representation(outer, InfinityText::python), representation(expanded, InfinityText::python));
  EXPECT_EQ(written, tree);
  EXPECT_EQ(tree, written);
  EXPECT_EQ(outer, expanded);
  EXPECT_NE(written, JSON::object({{"plain", "other"}}));
}

// Members kept beside the text answer look-ups; everything else reads the text.
TEST(JSONTextTest, WrittenValueWithMembersForLookUps) {
  const JSON tree = awkwardTree(false);
  const std::string text = tree.compactText();
  JSON written = JSON::written(text, {{"plain", tree["plain"]}});
  EXPECT_EQ(written["plain"], tree["plain"]);
  EXPECT_TRUE(written["nested"].isNull());
  EXPECT_EQ(*written.writtenText(), text);
  EXPECT_EQ(written.pythonText(2, true), tree.pythonText(2, true));
  EXPECT_EQ(written, tree);
  EXPECT_EQ(std::move(written).compactText(), text);
}

TEST(JSONTextTest, MembersWrittenOneByOne) {
  JSONText out;
  out.open('{');
  out.key("id");
  out.optionalString(std::optional<std::string>());
  out.key("who");
  out.string("you \"me\"");
  out.key("at");
  out.integer(std::optional<std::int64_t>(-5));
  out.key("none");
  out.integer(std::optional<std::int64_t>());
  out.key("list");
  out.open('[');
  out.open('{');
  out.close('}');
  out.boolean(true);
  out.tree(JSON::array({1, "x"}));
  out.open('[');
  out.close(']');
  out.close(']');
  out.key("last");
  out.null();
  out.close('}');
  const std::string text = out.take();
  EXPECT_EQ(text, R"({"id":null,"who":"you \"me\"","at":-5,"none":null,"list":[{},true,[1,"x"],[]],"last":null})");
  EXPECT_EQ(JSON::parse(text).compactText(), text);
}

TEST(JSONTextTest, EmptyWrittenContainers) {
  for (const char* text : {"[]", "{}", "[[],{}]"}) {
    const JSON written = JSON::written(text);
    const JSON tree = JSON::parse(text);
    EXPECT_EQ(written.pythonText(2), tree.pythonText(2)) << text;
    EXPECT_EQ(written.pythonText(std::nullopt), tree.pythonText(std::nullopt)) << text;
  }
}

}  // namespace
}  // namespace pendrel
