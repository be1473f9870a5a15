// CodexThreads: thread keys, the thread map and the Codex window rule.
#include "app/recorder/core/codex_threads.h"

#include <set>

#include "app/recorder/core/rule_text.h"
#include "core/platform/unicode.h"

namespace pendrel::CodexThreads {
namespace {

constexpr std::size_t longestKey = 150;
constexpr std::string_view ellipsis = "…";

bool isSpaceOrTab(char32_t scalar) { return scalar == U' ' || scalar == U'\t'; }

FocusRule threadRule(const std::string& key, const std::string& project) {
  FocusRule rule{"codex:" + key, "window", key};
  rule.project = project;
  rule.appID = std::string(appID);
  rule.automatic = "codex";
  return rule;
}

}  // namespace

std::string key(std::string_view title) {
  std::string joined;
  std::size_t wordStart = 0;
  bool inWord = false;
  for (std::size_t offset = 0; offset < title.size();) {
    const std::size_t start = offset;
    const bool space = unicode::isWhiteSpace(unicode::nextScalar(title, offset));
    if (space && inWord) {
      if (!joined.empty()) joined += ' ';
      joined += title.substr(wordStart, start - wordStart);
    } else if (!space && !inWord) {
      wordStart = start;
    }
    inWord = !space;
  }
  if (inWord) {
    if (!joined.empty()) joined += ' ';
    joined += title.substr(wordStart);
  }
  return joined;
}

ThreadMap projects(const std::vector<std::pair<std::string, std::string>>& threads) {
  ThreadMap map;
  std::set<std::string> ambiguous;
  for (const auto& [title, project] : threads) {
    const std::string threadKey = RuleText::composed(key(title));
    if (threadKey.empty() || unicode::graphemeCount(threadKey) > longestKey) continue;
    if (ambiguous.contains(threadKey)) continue;
    const auto [entry, added] = map.emplace(threadKey, project);
    if (!added && !RuleText::same(entry->second, project)) ambiguous.insert(threadKey);
  }
  for (const std::string& threadKey : ambiguous) map.erase(threadKey);
  return map;
}

std::optional<FocusRule> rule(std::string_view title, const ThreadMap& projects) {
  const std::string threadKey = RuleText::composed(key(title));
  if (const auto exact = projects.find(threadKey); exact != projects.end()) {
    return threadRule(exact->first, exact->second);
  }
  const std::vector<std::string_view> characters = unicode::graphemes(threadKey);
  if (characters.empty() || characters.back() != ellipsis) return std::nullopt;
  const std::string_view prefix = unicode::trimmed(
      std::string_view(threadKey).substr(0, threadKey.size() - ellipsis.size()), isSpaceOrTab);
  if (prefix.empty()) return std::nullopt;
  // Keys that start with the prefix sit together in the map's order, smallest first.
  const auto first = projects.lower_bound(std::string(prefix));
  std::optional<std::string> project;
  for (auto entry = first; entry != projects.end() && entry->first.starts_with(prefix); ++entry) {
    if (project && !RuleText::same(*project, entry->second)) return std::nullopt;
    project = entry->second;
  }
  if (!project) return std::nullopt;
  return threadRule(first->first, first->second);
}

}  // namespace pendrel::CodexThreads
