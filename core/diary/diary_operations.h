// DiaryOperations: the five diary operations agents read and write through, their MCP tools and the clock they read.
#pragma once

#include <cstdint>
#include <vector>

#include "core/engine/mcp_tool.h"
#include "core/engine/operation.h"

// A diary is addressed by its routine identifier, never by a project name, so
// an agent cannot write into a project it was not given; retrospectives may
// also name a project, or none for all projects combined. The operations keep
// no state and post no notification: their callers do, after a change.
namespace pendrel::DiaryOperations {

// get_diary_work, submit_diary_entry, get_diary_retro_work,
// submit_diary_retro, get_diary_tasks; the engine registers them last.
const std::vector<EngineOperation>& all();

// The current instant (Unix milliseconds) every operation reads.
std::int64_t now();
// Puts a clock in place of the system's, for tests that need a fixed
// instant; nullptr restores the system clock.
void setClock(std::int64_t (*clock)());

// The daily tools of one diary: get_diary_work, submit_diary_entry.
const std::vector<MCPTool>& tools();
// The retrospective tools: get_diary_retro_work, submit_diary_retro.
const std::vector<MCPTool>& retroTools();
// get_diary_tasks, then the daily tools taking a routine_id first, then the
// retrospective tools taking a project first; rebuilt on every call.
std::vector<MCPTool> workspaceTools();

}  // namespace pendrel::DiaryOperations
