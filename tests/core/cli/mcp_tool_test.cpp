// Tests for the MCP tool model: property builders, input schemas, listing entries and the argument check.
#include "core/cli/mcp_tool.h"

#include <gtest/gtest.h>

#include "tests/core/cli/mcp_fixture.h"
#include "tests/support/engine_errors.h"

namespace pendrel {
namespace {

std::string text(const JSON& value) { return value.pythonText(std::nullopt); }

// A tool without properties that runs the operation.
MCPTool bareTool(std::string operation) {
  return MCPTool{"t", "T", "D", {}, {}, std::move(operation), "core", {}, {}};
}

// A tool over echo with a few argument kinds, two required names and a rename.
MCPTool sampleTool() {
  return MCPTool{"sample",
                 "Sample",
                 "A sample.",
                 {{"project", MCPTools::string("A project.")},
                  {"client", MCPTools::string("A client.")},
                  {"limit", MCPTools::integer("How many.")},
                  {"all", MCPTools::boolean("Everything.")},
                  {"ids", MCPTools::strings("Some ids.")},
                  {"period", MCPTools::string("A period.", std::vector<std::string>{"week", "month"})},
                  {"extra", JSON::object({{"type", "object"}, {"description", "An object."}})},
                  {"loose", JSON::object({{"type", "number"}, {"description", "Unchecked."}})},
                  {"free", JSON::object({{"description", "No type."}})},
                  {"projects", MCPTools::strings("Projects.")}},
                 {"project", "client"},
                 "report_page",
                 "core",
                 {{"projects", "project_list"}},
                 {{"fixed", "first"}}};
}

TEST(MCPTool, BuildersKeepTheirKeyOrder) {
  EXPECT_EQ(text(MCPTools::string("D")), R"({"type": "string", "description": "D"})");
  EXPECT_EQ(text(MCPTools::string("D", std::vector<std::string>{"a", "b"}, "date")),
            R"({"type": "string", "format": "date", "enum": ["a", "b"], "description": "D"})");
  EXPECT_EQ(text(MCPTools::integer("N")), R"({"type": "integer", "description": "N"})");
  EXPECT_EQ(text(MCPTools::boolean("B")), R"({"type": "boolean", "description": "B"})");
  EXPECT_EQ(text(MCPTools::strings("L")), R"({"type": "array", "items": {"type": "string"}, "description": "L"})");
  EXPECT_EQ(text(JSON(MCPTools::range({MCPTools::client()}))),
            R"({"start": {"type": "string", "format": "date", "description": "First day, in the ledger's time zone. )"
            R"(Give it together with end."}, "end": {"type": "string", "format": "date", "description": "The day )"
            R"(after the last day (exclusive)."}, "period": {"type": "string", "enum": ["week", "month"], )"
            R"("description": "The current week or month, when no dates are given."}, "client": {"type": "string", )"
            R"("description": "Limit to this client, by name."}})");
}

TEST(MCPTool, InputSchema) {
  const MCPTool bare = bareTool("get_status");
  EXPECT_EQ(text(bare.inputSchema()),
            R"({"type": "object", "properties": {}, "required": [], "additionalProperties": false})");
  MCPTool one = bare;
  one.properties = {{"day", MCPTools::string("A day.")}};
  one.required = {"day"};
  EXPECT_EQ(text(one.inputSchema()),
            R"({"type": "object", "properties": {"day": {"type": "string", "description": "A day."}}, )"
            R"("required": ["day"], "additionalProperties": false})");
}

TEST(MCPTool, DescribeTakesItsHintsFromTheOperationsEffect) {
  struct Case {
    std::string operation;
    bool readOnly;
    bool destructive;
  };
  for (const Case& c : std::vector<Case>{{"list_projects", true, false},
                                         {"ensure_client", false, false},
                                         {"classify_activity", false, false},
                                         {"delete_tracking_rule", false, true},
                                         {"sync_agents", false, false},
                                         {"no_such_operation", false, false}}) {
    const MCPTool tool = bareTool(c.operation);
    EXPECT_EQ(text(MCP::describe(tool, testing::fake::table())),
              R"({"name": "t", "title": "T", "description": "D", "inputSchema": {"type": "object", "properties": {}, )"
              R"("required": [], "additionalProperties": false}, "annotations": {"title": "T", "readOnlyHint": )" +
                  std::string(c.readOnly ? "true" : "false") + R"(, "destructiveHint": )" +
                  (c.destructive ? "true" : "false") + R"(, "idempotentHint": true, "openWorldHint": false}})")
        << c.operation;
  }
}

TEST(MCPTool, OperationParams) {
  struct Case {
    std::string arguments;
    std::string expected;  // the parameters, or the error message
  };
  const std::vector<Case> cases = {
      // Fixed pairs first, then the caller's in the caller's order, renamed.
      {R"({"client": "C", "project": "P"})", R"({"fixed": "first", "client": "C", "project": "P"})"},
      {R"({"project": "P", "client": "C", "projects": ["A"], "limit": 10})",
       R"({"fixed": "first", "project": "P", "client": "C", "project_list": ["A"], "limit": 10})"},
      // Nulls are dropped unchecked; a null required name counts as missing,
      // but a later non-null pair with that key satisfies it.
      {R"({"project": "P", "client": "C", "limit": null, "ids": null})",
       R"({"fixed": "first", "project": "P", "client": "C"})"},
      {R"({"project": null, "client": "C"})", "Missing required argument: project"},
      {R"({"project": null, "project": "P", "client": "C"})", R"({"fixed": "first", "project": "P", "client": "C"})"},
      {"{}", "Missing required argument: project"},
      {"null", "Missing required argument: project"},
      {R"({"project": "P"})", "Missing required argument: client"},
      // Names compare exactly.
      {R"({"Project": "P", "client": "C"})", "Missing required argument: project"},
      {"[]", "Tool arguments must be an object"},
      {R"("x")", "Tool arguments must be an object"},
      // Every required name is checked before any argument.
      {R"({"nope": 1})", "Missing required argument: project"},
      {R"({"project": "P", "client": "C", "nope": 1})", "Unknown argument: nope"},
      {R"({"project": "P", "client": "C", "nope": null})", "Unknown argument: nope"},
      // The first failing argument in the caller's order wins.
      {R"({"project": "P", "client": "C", "limit": "x", "nope": 1})", "Invalid value for limit"},
      {R"({"project": "P", "client": 5})", "Invalid value for client"},
      // Integers: integral doubles pass as given; fractions, texts and flags do not.
      {R"({"project": "P", "client": "C", "limit": 25.0})", R"({"fixed": "first", "project": "P", "client": "C", "limit": 25.0})"},
      {R"({"project": "P", "client": "C", "limit": 25.5})", "Invalid value for limit"},
      {R"({"project": "P", "client": "C", "limit": "25"})", "Invalid value for limit"},
      {R"({"project": "P", "client": "C", "limit": true})", "Invalid value for limit"},
      {R"({"project": "P", "client": "C", "limit": 9e15})", "Invalid value for limit"},
      {R"({"project": "P", "client": "C", "all": 1})", "Invalid value for all"},
      {R"({"project": "P", "client": "C", "all": false})", R"({"fixed": "first", "project": "P", "client": "C", "all": false})"},
      {R"({"project": "P", "client": "C", "ids": ["a", 1]})", "Invalid value for ids"},
      {R"({"project": "P", "client": "C", "ids": "a"})", "Invalid value for ids"},
      {R"({"project": "P", "client": "C", "ids": []})", R"({"fixed": "first", "project": "P", "client": "C", "ids": []})"},
      {R"({"project": "P", "client": "C", "extra": []})", "Invalid value for extra"},
      {R"({"project": "P", "client": "C", "extra": {"a": 1}})",
       R"({"fixed": "first", "project": "P", "client": "C", "extra": {"a": 1}})"},
      // Enumerations compare structurally.
      {R"({"project": "P", "client": "C", "period": "year"})", "Invalid value for period"},
      {R"({"project": "P", "client": "C", "period": "Week"})", "Invalid value for period"},
      {R"({"project": "P", "client": "C", "period": "week"})", R"({"fixed": "first", "project": "P", "client": "C", "period": "week"})"},
      // Unknown type names and missing types are not checked.
      {R"({"project": "P", "client": "C", "loose": "text", "free": [1]})",
       R"({"fixed": "first", "project": "P", "client": "C", "loose": "text", "free": [1]})"},
      // The message names the caller's key, before renaming.
      {R"({"project": "P", "client": "C", "projects": "A"})", "Invalid value for projects"},
  };
  const MCPTool tool = sampleTool();
  for (const Case& c : cases) {
    std::string got;
    const std::string message = test::errorMessage([&] { got = text(tool.operationParams(JSON::parse(c.arguments))); });
    EXPECT_EQ(message.empty() ? got : message, c.expected) << c.arguments;
  }
}

TEST(MCPTool, ToolWithoutPropertiesTakesNoArgument) {
  const MCPTool bare = bareTool("get_status");
  EXPECT_EQ(text(bare.operationParams(JSON())), "{}");
  EXPECT_EQ(text(bare.operationParams(JSON::object())), "{}");
  EXPECT_EQ(test::errorMessage([&] { bare.operationParams(JSON::parse(R"({"x": null})")); }), "Unknown argument: x");
}

}  // namespace
}  // namespace pendrel
