// Today's Codex history from the session fixture, for the screen tests' ledgers. Header-only, as screen_session.h.
#pragma once

#include <ctime>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

namespace pendrel::test {

// Writes the fixture's Codex session into `home`'s history as today's, run in the folder `work`.
inline void writeCodexHistory(const std::filesystem::path& home, const std::string& work) {
  std::ifstream fixture(std::string(PENDREL_FIXTURES_DIR) + "/agents/codex/rollout.jsonl");
  std::stringstream text;
  text << fixture.rdbuf();
  char today[16];
  const std::time_t now = std::time(nullptr);
  std::strftime(today, sizeof today, "%Y-%m-%d", std::gmtime(&now));
  std::string history = std::regex_replace(text.str(), std::regex("2025-04-01"), today);
  history = std::regex_replace(history, std::regex("/nonexistent-quillfen/codex"), work);
  std::filesystem::create_directories(home / ".codex/sessions/fixture");
  std::ofstream(home / ".codex/sessions/fixture/rollout-site.jsonl") << history;
}

}  // namespace pendrel::test
