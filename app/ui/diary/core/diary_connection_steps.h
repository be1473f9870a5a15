// The diary set-up sheet's MCP steps: which steps show, the registration command and the agent's instruction.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "app/ui/diary/core/setup_step_text.h"
#include "core/diary/diary_routine.h"
#include "core/platform/uuid.h"

namespace pendrel::DiaryConnectionSteps {

// The scope choices, in their order: one project's connection, then all projects'.
inline constexpr std::string_view thisProject = "This project";
inline constexpr std::string_view allProjects = "All projects";

// "codex mcp add " or "claude mcp add --scope user --transport stdio ", followed by the server name.
std::string_view registrationPrefix(DiaryAgent agent);

// Step 1's title and, for all projects, its detail; it holds the agent and scope choices.
SetupStepText chooseAgent(bool allProjects);
// The step that saves the brief to make the project's own connection.
SetupStepText createConnection();
inline constexpr std::string_view createButton = "Create connection";

// Steps 2 and 3 for the connection that serves every project.
std::array<SetupStepText, 2> workspaceSetup(DiaryAgent agent, const std::string& cli, const std::string& database);
// Steps 2 and 3 for the connection that serves one routine's project.
std::array<SetupStepText, 2> manualSetup(DiaryAgent agent, const UUID& routine, const std::string& cli,
                                         const std::string& database);

// What follows step 1, tested in this order: all projects with the tool, the
// saved routine's own connection with the tool, else the create step.
enum class Following { workspace, manual, create };
Following following(bool allProjects, bool hasCLI, bool hasSaved);

}  // namespace pendrel::DiaryConnectionSteps
