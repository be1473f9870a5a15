// The diary's MCP tool tables: names and order, the reshaped workspace table, and closed nested schemas.
#include <gtest/gtest.h>

#include <functional>

#include "core/diary/diary_operations.h"

namespace pendrel {
namespace {

std::string names(const std::vector<MCPTool>& tools) {
  std::string text;
  for (const auto& tool : tools) text += tool.name + " ";
  return text;
}

std::string keys(const JSON::Object& properties) {
  std::string text;
  for (const auto& [name, schema] : properties) text += name + " ";
  return text;
}

std::string joined(const std::vector<std::string>& words) {
  std::string text;
  for (const auto& word : words) text += word + " ";
  return text;
}

// Every object schema below the value, the value included.
void eachObjectSchema(const JSON& schema, const std::function<void(const JSON&)>& visit) {
  if (schema["type"] == JSON("object")) visit(schema);
  if (const JSON::Object* properties = schema["properties"].pairs()) {
    for (const auto& [name, property] : *properties) eachObjectSchema(property, visit);
  }
  if (!schema["items"].isNull()) eachObjectSchema(schema["items"], visit);
}

TEST(DiaryToolsTest, TablesAndTheirArguments) {
  EXPECT_EQ(names(DiaryOperations::tools()), "get_diary_work submit_diary_entry ");
  EXPECT_EQ(names(DiaryOperations::retroTools()), "get_diary_retro_work submit_diary_retro ");
  const auto workspace = DiaryOperations::workspaceTools();
  EXPECT_EQ(names(workspace), "get_diary_tasks get_diary_work submit_diary_entry get_diary_retro_work submit_diary_retro ");
  struct Expected {
    std::string properties;
    std::string required;
  };
  const Expected expected[] = {
      {"", ""},
      {"routine_id work_date ", "routine_id "},
      {"routine_id work_date window through revision entry ", "routine_id work_date window through revision entry "},
      {"project period ", ""},
      {"project period revision entry ", "period revision entry "},
  };
  for (std::size_t i = 0; i < workspace.size(); ++i) {
    const MCPTool& tool = workspace[i];
    EXPECT_EQ(keys(tool.properties), expected[i].properties) << tool.name;
    EXPECT_EQ(joined(tool.required), expected[i].required) << tool.name;
    EXPECT_EQ(tool.operation, tool.name);
    EXPECT_EQ(tool.toolset, "diary");
    EXPECT_TRUE(tool.fixed.empty() && tool.rename.empty()) << tool.name;
  }
  EXPECT_EQ(workspace[1].properties[0].second.pythonText(std::nullopt),
            R"({"type": "string", "description": "The diary's routine_id from get_diary_tasks."})");
  EXPECT_EQ(workspace[3].properties[0].second.pythonText(std::nullopt),
            R"({"type": "string", "description": "The project's name from get_diary_tasks. Omit it for all projects combined."})");
}

TEST(DiaryToolsTest, TheWorkspaceTableIsBuiltAfreshWithoutTouchingTheOthers) {
  const auto first = DiaryOperations::workspaceTools();
  const auto second = DiaryOperations::workspaceTools();
  ASSERT_EQ(first.size(), second.size());
  for (std::size_t i = 0; i < first.size(); ++i) {
    EXPECT_EQ(first[i].inputSchema(), second[i].inputSchema()) << first[i].name;
  }
  EXPECT_EQ(keys(DiaryOperations::tools()[0].properties), "work_date ");
  EXPECT_EQ(joined(DiaryOperations::tools()[1].required), "work_date window through revision entry ");
  EXPECT_EQ(keys(DiaryOperations::retroTools()[1].properties), "period revision entry ");
}

TEST(DiaryToolsTest, EveryObjectSchemaIsClosed) {
  int objects = 0;
  for (const MCPTool& tool : DiaryOperations::workspaceTools()) {
    eachObjectSchema(tool.inputSchema(), [&](const JSON& schema) {
      ++objects;
      EXPECT_EQ(schema["additionalProperties"], JSON(false)) << tool.name << " " << schema.pythonText(std::nullopt);
    });
  }
  // Five input schemas, the window, and each submission's entry, section and two source objects.
  EXPECT_EQ(objects, 5 + 1 + 4 + 4);
}

TEST(DiaryToolsTest, NestedSchemasOfTheSubmissions) {
  const JSON entry = DiaryOperations::tools()[1].properties[4].second;
  EXPECT_EQ(entry["required"], JSON::strings({"headline", "summary"}));
  EXPECT_EQ(keys(*entry["properties"].pairs()),
            "headline summary standup outcomes decisions blockers next_steps sections sources ");
  const JSON section = entry["properties"]["sections"]["items"];
  EXPECT_EQ(section["required"], JSON::strings({"title", "text"}));
  EXPECT_EQ(section["properties"]["text"]["description"],
            JSON("The section’s text in light Markdown: short paragraphs or `- ` bullets, bold, code and links; no "
                 "headings or tables."));
  EXPECT_EQ(entry["properties"]["sources"].pythonText(std::nullopt),
            R"({"type": "array", "items": {"type": "object", "properties": {"title": {"type": "string", )"
            R"("description": "A short source label."}, "url": {"type": "string", "format": "uri", "description": )"
            R"("A direct HTTP or HTTPS source link."}}, "required": ["title", "url"], "additionalProperties": false}})");
  EXPECT_EQ(DiaryOperations::tools()[1].properties[1].second.pythonText(std::nullopt),
            R"({"type": "object", "properties": {"start": {"type": "integer", "description": "Inclusive start in Unix )"
            R"(milliseconds."}, "end": {"type": "integer", "description": "Exclusive end in Unix milliseconds."}, )"
            R"("timezone": {"type": "string", "description": "The workday timezone."}}, "required": ["start", "end", )"
            R"("timezone"], "additionalProperties": false})");
  const JSON retro = DiaryOperations::retroTools()[1].properties[2].second;
  EXPECT_EQ(keys(*retro["properties"].pairs()),
            "headline summary highlights shipped still_open looking_ahead sections sources ");
  EXPECT_EQ(retro["properties"]["sections"]["items"]["properties"]["text"]["description"],
            JSON("The section's text in light Markdown."));
  EXPECT_EQ(DiaryOperations::retroTools()[0].properties[0].second.pythonText(std::nullopt),
            R"({"type": "string", "description": "A period such as 2026-11, 2026-Q4 or 2026. Omit it to get the oldest one due."})");
}

}  // namespace
}  // namespace pendrel
