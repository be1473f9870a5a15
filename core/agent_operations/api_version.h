// The version of the agent tools' API that get_status reports.
#pragma once

namespace pendrel::MCP {

inline constexpr int apiMajor = 1;
inline constexpr int apiMinor = 2;

}  // namespace pendrel::MCP
