// DayCalendar::Source: whose activity a day calendar shows, the user's own or one agent's.
#pragma once

#include <array>
#include <string>

namespace pendrel::DayCalendar {

enum class Source { you, codex, claude };

// Every source, in the order pickers offer them.
inline constexpr std::array<Source, 3> allSources = {Source::you, Source::codex, Source::claude};

// "You", or the agent's name as every view writes it.
std::string title(Source source);

}  // namespace pendrel::DayCalendar
