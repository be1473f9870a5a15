// DayCalendar::Source: whose activity a day calendar shows, the user's own or one agent's.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace pendrel::DayCalendar {

enum class Source { you, codex, claude };

// Every source, in the order pickers offer them.
inline constexpr std::array<Source, 3> allSources = {Source::you, Source::codex, Source::claude};

// "you", or the agent's provider identifier in the timeline document.
std::string_view rawValue(Source source);
// The source of a raw value; any other text gives none.
std::optional<Source> sourceNamed(std::string_view raw);

// "You", or the agent's name as every view writes it.
std::string title(Source source);

}  // namespace pendrel::DayCalendar
