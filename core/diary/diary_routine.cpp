// DiaryRoutine: the agents, the default brief and the JSON profile.
#include "core/diary/diary_routine.h"

#include "core/diary/diary_json.h"
#include "core/engine/base/error.h"

namespace pendrel {

constinit const std::string_view DiaryRoutine::briefTemplate =
    "Evidence. Review my work for this project in GitHub, project chats, Slack, the calendar, and meeting notes from Granola or another connected tool. Stick to the project’s repos, channels, and events. Keep other clients and personal activity out. Use PR descriptions and reviews to check why a change mattered and what shipped. Summarize discussions only when notes, transcripts, or documented follow-ups support them."
    "\n\n"
    "Diary. Lead with one outcome in the headline and summarize why it mattered in one or two sentences. Group related work by ticket or area when helpful. Link to the evidence for outcomes and decisions. Add a short “Calls” or “If asked” section when the details would help a teammate. Flag important gaps in the evidence."
    "\n\n"
    "Blockers and next steps. Check that each blocker is still open. Say what is blocked, what or whom it waits on, and since when if you can verify it. Put my own to-dos under Suggested next. Give up to three concrete next steps, each with a reason grounded in the current evidence."
    "\n\n"
    "Standup. On active days, write a 30–45 second first-person update, roughly 80–110 words. Give a sentence of context, explain why the main outcome mattered, mention any real blocker, and end with what I plan to do next. Name PRs by what they change. Use plain spoken language.";

namespace DiaryAgents {

std::string_view rawValue(DiaryAgent agent) { return agent == DiaryAgent::codex ? "codex" : "claude"; }

std::string_view title(DiaryAgent agent) { return agent == DiaryAgent::codex ? "Codex" : "Claude Code"; }

std::optional<DiaryAgent> parse(std::string_view rawValue) {
  for (DiaryAgent agent : allCases) {
    if (DiaryAgents::rawValue(agent) == rawValue) return agent;
  }
  return std::nullopt;
}

}  // namespace DiaryAgents

JSON DiaryRoutine::json() const {
  JSON value = JSON::object({{"id", id.text()}, {"agent", DiaryAgents::rawValue(agent)}, {"brief", brief}});
  if (runMinute) value.set("runMinute", *runMinute);
  value.set("firstDay", firstDay);
  if (retroBrief) value.set("retroBrief", *retroBrief);
  return value;
}

DiaryRoutine DiaryRoutine::fromJSON(const JSON& value) {
  DiaryJSON::object(value, "routine");
  const auto id = UUID::parse(DiaryJSON::string(value, "id"));
  if (!id) throw EngineError::invalid("\"id\" must be a UUID");
  const auto agent = DiaryAgents::parse(DiaryJSON::string(value, "agent"));
  if (!agent) throw EngineError::invalid("\"agent\" must be \"codex\" or \"claude\"");
  return {*id,
          *agent,
          DiaryJSON::string(value, "brief"),
          DiaryJSON::optionalInteger(value, "runMinute"),
          DiaryJSON::string(value, "firstDay"),
          DiaryJSON::optionalString(value, "retroBrief")};
}

}  // namespace pendrel
