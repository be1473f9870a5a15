// DiaryOperations' MCP tools: the daily, retrospective and workspace tables with their nested argument schemas.
#include "core/diary/diary_operations.h"

namespace pendrel::DiaryOperations {
namespace {

using MCPTools::integer;
using MCPTools::string;

// {"type": "object", "properties", "required", "additionalProperties": false}
JSON object(JSON::Object properties, const std::vector<std::string>& required) {
  return JSON::object({{"type", "object"},
                       {"properties", JSON(std::move(properties))},
                       {"required", JSON::strings(required)},
                       {"additionalProperties", false}});
}

JSON array(JSON items) { return JSON::object({{"type", "array"}, {"items", std::move(items)}}); }

const JSON& sources() {
  static const JSON schema = array(object({{"title", string("A short source label.")},
                                           {"url", string("A direct HTTP or HTTPS source link.", std::nullopt, "uri")}},
                                          {"title", "url"}));
  return schema;
}

const JSON& periodArgument() {
  static const JSON schema = string("A period such as 2026-11, 2026-Q4 or 2026. Omit it to get the oldest one due.");
  return schema;
}

// A diary row: toolset "diary", its operation of its own name.
MCPTool row(std::string name, std::string title, std::string description, JSON::Object properties,
            std::vector<std::string> required) {
  std::string operation = name;
  return MCPTool{std::move(name),     std::move(title),     std::move(description), std::move(properties),
                 std::move(required), std::move(operation), "diary",                {},
                 {}};
}

// Sections of an entry: a title, a text in the given words, and sources.
JSON sections(std::string title, std::string text) {
  return array(object({{"title", string(std::move(title))}, {"text", string(std::move(text))}, {"sources", sources()}},
                      {"title", "text"}));
}

}  // namespace

const std::vector<MCPTool>& tools() {
  static const std::vector<MCPTool> table = {
      row("get_diary_work", "Get the current Diary brief",
          "Read this connection’s project, current brief and oldest due weekday (missed weekdays included), "
          "including any saved draft. Omit work_date for scheduled runs. If work is null, nothing is due on the "
          "schedule; when the person asked for an entry now, call again with work_date set to the returned "
          "latest_work_date.",
          {{"work_date",
            string("Supply a specific date only for a requested backfill or refresh.", std::nullopt, "date")}},
          {}),
      row("submit_diary_entry", "Save a Diary draft",
          "Update the same project and work date. Copy the work date, window, through and revision exactly from "
          "get_diary_work. User edits are retained.",
          {{"work_date", string("The returned work date.", std::nullopt, "date")},
           {"window", object({{"start", integer("Inclusive start in Unix milliseconds.")},
                              {"end", integer("Exclusive end in Unix milliseconds.")},
                              {"timezone", string("The workday timezone.")}},
                             {"start", "end", "timezone"})},
           {"through", integer("The returned exclusive evidence cutoff in Unix milliseconds.")},
           {"revision", integer("The returned writer revision, or zero for a new draft.")},
           {"entry",
            object({{"headline", string("One short headline, plain text.")},
                    {"summary", string("A readable account of the workday, in one or two sentences of light Markdown "
                                       "(bold, code, links).")},
                    {"standup", string("A short spoken update in plain text, no Markdown. Omit when the brief does "
                                       "not request one.")},
                    {"outcomes", string("Outcomes, in Markdown: one `- ` bullet per item, **bold** for the key "
                                        "outcome.")},
                    {"decisions", string("Decisions that were made, as Markdown bullets.")},
                    {"blockers", string("What is currently blocked or waiting, as Markdown bullets.")},
                    {"next_steps", string("Suggested next steps, as Markdown bullets.")},
                    {"sections", sections("A section title requested in the brief. Reuse the same title on refresh.",
                                          "The section’s text in light Markdown: short paragraphs or `- ` bullets, "
                                          "bold, code and links; no headings or tables.")},
                    {"sources", sources()}},
                   {"headline", "summary"})}},
          {"work_date", "window", "through", "revision", "entry"}),
  };
  return table;
}

const std::vector<MCPTool>& retroTools() {
  static const std::vector<MCPTool> table = {
      row("get_diary_retro_work", "Get the next Diary retrospective",
          "Read the oldest monthly, quarterly or yearly retrospective that is due (or one the person asked for), "
          "with the period's diary entries or shorter retrospectives, stats Quillfen computed, the brief and any "
          "saved draft. If work is null, none is due.",
          {{"period", periodArgument()}}, {}),
      row("submit_diary_retro", "Save a Diary retrospective",
          "Save the retrospective for the period. Copy period and revision from get_diary_retro_work. User edits "
          "are retained.",
          {{"period", string("The returned period.")},
           {"revision", integer("The returned revision, or zero for a new retrospective.")},
           {"entry",
            object({{"headline", string("The one or two outcomes that defined the period, plain text.")},
                    {"summary", string("How the period unfolded, in three to five sentences of light Markdown.")},
                    {"highlights", string("Key outcomes and why they mattered, as Markdown bullets.")},
                    {"shipped", string("What was released or merged, as Markdown bullets with links.")},
                    {"still_open", string("Work that carried over and what it waits on, as Markdown bullets.")},
                    {"looking_ahead", string("Up to three priorities for the next period, as Markdown bullets.")},
                    {"sections", sections("A section title the brief asks for.", "The section's text in light Markdown.")},
                    {"sources", sources()}},
                   {"headline", "summary"})}},
          {"period", "revision", "entry"}),
  };
  return table;
}

std::vector<MCPTool> workspaceTools() {
  const JSON::Pair routine{"routine_id", string("The diary's routine_id from get_diary_tasks.")};
  const JSON::Pair project{"project",
                           string("The project's name from get_diary_tasks. Omit it for all projects combined.")};
  std::vector<MCPTool> table = {
      row("get_diary_tasks", "List the Diary work due",
          "List what is due for every project: daily entries (each with its routine_id) and retrospectives (per "
          "project, then all projects combined, with project null), plus every diary with its folders. Work through "
          "them in order.",
          {}, {})};
  for (MCPTool tool : tools()) {
    tool.properties.insert(tool.properties.begin(), routine);
    tool.required.insert(tool.required.begin(), "routine_id");
    table.push_back(std::move(tool));
  }
  for (MCPTool tool : retroTools()) {
    tool.properties.insert(tool.properties.begin(), project);
    table.push_back(std::move(tool));
  }
  return table;
}

}  // namespace pendrel::DiaryOperations
