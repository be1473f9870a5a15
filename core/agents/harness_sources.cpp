// Harnesses: the source table: variables, default roots, listers, the DeepSeek Harness file choice and the sources.
#include "core/agents/harness_sources.h"

#include <algorithm>
#include <charconv>
#include <functional>
#include <stdexcept>
#include <map>
#include <set>

#include "core/agents/agent_folders.h"
#include "core/agents/amp_reader.h"
#include "core/agents/antigravity_reader.h"
#include "core/agents/cline_reader.h"
#include "core/agents/codebuff_reader.h"
#include "core/agents/copilot_reader.h"
#include "core/agents/droid_reader.h"
#include "core/agents/dsh_reader.h"
#include "core/agents/gemini_reader.h"
#include "core/agents/goose_reader.h"
#include "core/agents/grok_reader.h"
#include "core/agents/harness_files.h"
#include "core/agents/hermes_reader.h"
#include "core/agents/kilo_reader.h"
#include "core/agents/kimi_reader.h"
#include "core/agents/log_files.h"
#include "core/agents/openclaw_reader.h"
#include "core/agents/pi_reader.h"
#include "core/agents/qwen_reader.h"
#include "core/agents/zcode_reader.h"
#include "core/engine/base/text.h"
#include "core/platform/unicode.h"

namespace pendrel::Harnesses {
namespace {

std::vector<std::string> underHome(std::initializer_list<const char*> suffixes) {
  std::vector<std::string> folders;
  for (const char* suffix : suffixes) folders.push_back(H::home() + suffix);
  return folders;
}

// The variable's one folder, not split at commas; else the default.
std::string singleRoot(const char* name, const char* fallback) {
  const std::string value = pythonStripped(AgentLogs::variable(name));
  return value.empty() ? H::home() + fallback : AgentLogs::expand(value);
}

std::vector<std::string> databasesUnder(const std::vector<std::string>& roots, const char* relative) {
  std::vector<std::string> candidates;
  for (const std::string& root : roots) candidates.push_back(root + relative);
  return H::existing(candidates);
}

FileSource::Lister globbing(std::vector<std::string> roots, std::vector<std::string> patterns, H::Skip skip = {}) {
  return [roots = std::move(roots), patterns = std::move(patterns), skip = std::move(skip)] {
    return H::files(roots, patterns, skip);
  };
}

FileSource::Lister listingWith(std::vector<std::string> roots,
                               std::vector<std::string> (*lister)(const std::vector<std::string>&)) {
  return [roots = std::move(roots), lister] { return lister(roots); };
}

Listing databaseListing(std::vector<std::string> databases) {
  std::set<std::string> parents;
  for (const std::string& database : databases) parents.insert(H::parent(database));
  std::vector<std::string> folders(parents.begin(), parents.end());
  std::stable_sort(folders.begin(), folders.end(), Log::pathLess);
  return {std::move(folders), [databases = std::move(databases)] { return databases; }, true};
}

bool inSubagentArtifacts(const std::string& path) {
  const auto components = H::parts(path);
  return std::find(components.begin(), components.end(), "subagent-artifacts") != components.end();
}

// The readers of the harnesses whose readers exist, by id.
const std::map<std::string, FileSource::Reader>& readers() {
  static const std::map<std::string, FileSource::Reader> table = {
      {"amp", ampEntries},
      {"droid", droidEntries},
      {"codebuff", codebuffEntries},
      {"cline", clineEntries},
      {"pi", piEntriesTo},
      {"openclaw", openclawEntriesTo},
      {"kimi", kimiEntriesTo},
      {"qwen", qwenEntriesTo},
      {"copilot", copilotEntriesTo},
      {"gemini", geminiEntriesTo},
      {"grok", grokEntriesTo},
      {"dsh", dshEntriesTo},
      {"antigravity", antigravityEntries},
      {"hermes", hermesEntries},
      {"goose", gooseEntries},
      {"kilo", kiloEntries},
      {"zcode", zcodeEntries},
  };
  return table;
}

}  // namespace

const std::vector<std::pair<std::string, std::string>>& names() {
  static const std::vector<std::pair<std::string, std::string>> table = {
      {"amp", "Amp"},           {"droid", "Droid"},
      {"codebuff", "Codebuff"}, {"cline", "Cline"},
      {"hermes", "Hermes Agent"}, {"pi", "pi"},
      {"openclaw", "OpenClaw"}, {"goose", "Goose"},
      {"kilo", "Kilo"},         {"kimi", "Kimi"},
      {"qwen", "Qwen Code"},    {"copilot", "GitHub Copilot CLI"},
      {"gemini", "Gemini CLI"}, {"antigravity", "Antigravity"},
      {"grok", "Grok Build"},   {"zcode", "ZCode"},
      {"dsh", "DeepSeek Harness"},
  };
  return table;
}

const std::vector<std::string>& editors() {
  static const std::vector<std::string> folders = {"Code", "Code - Insiders", "Cursor", "Windsurf", "VSCodium"};
  return folders;
}

std::vector<std::string> ampRoots() { return H::envRoots("AMP_DATA_DIR", underHome({"/.local/share/amp"})); }
std::vector<std::string> droidRoots() { return H::envRoots("DROID_SESSIONS_DIR", underHome({"/.factory/sessions"})); }
std::vector<std::string> codebuffRoots() {
  return H::envRoots("CODEBUFF_DATA_DIR",
                     underHome({"/.config/manicode", "/.config/manicode-dev", "/.config/manicode-staging"}));
}

std::vector<std::string> clineRoots() {
  std::vector<std::string> defaults{H::home() + "/.cline"};
  const std::string config = AgentLogs::variable("XDG_CONFIG_HOME");
  const std::string appData = AgentLogs::variable("APPDATA");
  const std::string bases[] = {H::home() + "/Library/Application Support",
                               config.empty() ? H::home() + "/.config" : config,
                               appData.empty() ? H::home() + "/AppData/Roaming" : appData};
  for (const std::string& base : bases) {
    for (const std::string& editor : editors()) {
      defaults.push_back(base + "/" + editor + "/User/globalStorage/saoudrizwan.claude-dev");
    }
  }
  return H::envRoots("CLINE_DATA_DIR", defaults);
}

std::vector<std::string> piRoots() { return H::envRoots("PI_AGENT_DIR", underHome({"/.pi/agent/sessions"})); }
std::vector<std::string> openclawRoots() {
  return H::envRoots("OPENCLAW_DIR", underHome({"/.openclaw", "/.clawdbot", "/.moltbot", "/.moldbot"}));
}
std::vector<std::string> kimiRoots() { return H::envRoots("KIMI_DATA_DIR", underHome({"/.kimi", "/.kimi-code"})); }
std::vector<std::string> qwenRoots() { return H::envRoots("QWEN_DATA_DIR", underHome({"/.qwen"})); }
std::vector<std::string> copilotRoots() { return {singleRoot("COPILOT_HOME", "/.copilot")}; }
std::vector<std::string> geminiRoots() { return H::envRoots("GEMINI_DATA_DIR", underHome({"/.gemini/tmp"})); }

std::vector<std::string> antigravityRoots() {
  std::vector<std::string> roots = H::envRoots(
      "ANTIGRAVITY_DATA_DIR",
      underHome({"/.gemini/antigravity/conversations", "/.gemini/antigravity-cli/conversations",
                 "/.gemini/antigravity-ide/conversations", "/.gemini/antigravity-backup/conversations",
                 "/.gemini/antigravity-acp/conversations", "/.config/antigravity/conversations"}));
  for (std::string& root : roots) {
    if (Log::isDirectory(root + "/conversations")) root += "/conversations";
  }
  return roots;
}

std::vector<std::string> grokRoots() { return {singleRoot("GROK_HOME", "/.grok")}; }
std::vector<std::string> dshRoots() { return H::envRoots("DSH_HOME", underHome({"/.dsh"})); }

std::vector<std::string> hermesDatabases() {
  return databasesUnder(H::envRoots("HERMES_HOME", underHome({"/.hermes"})), "/state.db");
}

std::vector<std::string> gooseDatabases() {
  const std::string value = pythonStripped(AgentLogs::variable("GOOSE_PATH_ROOT"));
  if (!value.empty()) return H::existing({AgentLogs::expand(value) + "/data/sessions/sessions.db"});
  return H::existing(underHome({"/.local/share/goose/sessions/sessions.db",
                                "/Library/Application Support/goose/sessions/sessions.db",
                                "/.local/share/Block/goose/sessions/sessions.db"}));
}

std::vector<std::string> kiloDatabases() {
  return databasesUnder(H::envRoots("KILO_DATA_DIR", underHome({"/.local/share/kilo"})), "/kilo.db");
}

std::vector<std::string> zcodeDatabases() {
  return databasesUnder(H::envRoots("ZCODE_HOME", underHome({"/.zcode"})), "/cli/db/db.sqlite");
}

std::vector<std::string> clineFiles(const std::vector<std::string>& roots) {
  return H::files(roots, {"tasks/*/ui_messages.json", "data/tasks/*/ui_messages.json",
                          "data/sessions/*/*.messages.json", "sessions/*/*.messages.json"});
}

std::vector<std::string> openclawFiles(const std::vector<std::string>& roots) {
  return H::files(roots, {"**/*.jsonl", "**/*.jsonl.deleted.*", "**/*.jsonl.reset.*", "**/openclaw-agent.sqlite"});
}

std::vector<std::string> kimiFiles(const std::vector<std::string>& roots) {
  return H::files(roots, {"sessions/*/*/wire.jsonl", "sessions/*/*/agents/*/wire.jsonl"});
}

std::vector<std::string> qwenFiles(const std::vector<std::string>& roots) {
  return H::files(roots, {"projects/*/chats/*.jsonl", "projects/*/chats/archive/*.jsonl"});
}

std::vector<std::string> dshFiles(const std::vector<std::string>& roots) {
  const auto files = H::files(roots, {"sessions/*/*/session*.jsonl", "sessions/*/*/session*.jsonl.zstd"});
  // Compiled only once there is a name to match: most syncs find no such agent.
  if (files.empty()) return {};
  static const unicode::Regex dshName = unicode::Regex::fixed(R"(^session(?:\.v(\d+))?\.jsonl(\.zstd)?$)");
  struct Kept {
    std::string path;
    std::int64_t version;
    bool compressed;
  };
  std::map<std::string, Kept> sessions;
  for (const std::string& path : files) {
    const std::string name = H::name(path);
    const auto match = dshName.firstMatch(name);
    if (!match || match->begin != 0 || match->end != name.size()) continue;
    std::int64_t version = 1;
    if (match->groups.size() > 1 && match->groups[1]) {
      const std::string& digits = *match->groups[1];
      std::int64_t parsed = 0;
      const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), parsed);
      if (error == std::errc() && end == digits.data() + digits.size()) version = parsed;
    }
    const bool compressed = match->groups.size() > 2 && match->groups[2].has_value();
    Kept candidate{path, version, compressed};
    const auto [kept, inserted] = sessions.try_emplace(H::parent(path), candidate);
    if (inserted) continue;
    if (version > kept->second.version ||
        (version == kept->second.version && !compressed && kept->second.compressed)) {
      kept->second = std::move(candidate);
    }
  }
  std::vector<std::string> chosen;
  for (auto& [session, kept] : sessions) chosen.push_back(std::move(kept.path));
  std::stable_sort(chosen.begin(), chosen.end(), Log::pathLess);
  return chosen;
}

const std::vector<std::string>& readingOrder() {
  static const std::vector<std::string> ids = {"amp",     "droid",  "codebuff", "cline", "pi",   "openclaw",
                                               "kimi",    "qwen",   "copilot",  "gemini", "grok", "dsh",
                                               "antigravity", "hermes", "goose", "kilo", "zcode"};
  return ids;
}

Listing listing(const std::string& id) {
  if (id == "amp") {
    std::vector<std::string> threads;
    for (const std::string& root : ampRoots()) threads.push_back(root + "/threads");
    return {threads, globbing(threads, {"**/*.json"})};
  }
  if (id == "droid") {
    auto roots = droidRoots();
    return {roots, globbing(roots, {"**/*.settings.json"})};
  }
  if (id == "codebuff") {
    auto roots = codebuffRoots();
    return {roots, globbing(roots, {"projects/*/chats/*/chat-messages.json"})};
  }
  if (id == "cline") {
    auto roots = clineRoots();
    return {roots, listingWith(roots, clineFiles)};
  }
  if (id == "pi") {
    auto roots = piRoots();
    return {roots, globbing(roots, {"**/*.jsonl"}, inSubagentArtifacts)};
  }
  if (id == "openclaw") {
    auto roots = openclawRoots();
    return {roots, listingWith(roots, openclawFiles), true};
  }
  if (id == "kimi") {
    auto roots = kimiRoots();
    return {roots, listingWith(roots, kimiFiles)};
  }
  if (id == "qwen") {
    auto roots = qwenRoots();
    return {roots, listingWith(roots, qwenFiles)};
  }
  if (id == "copilot") {
    auto roots = copilotRoots();
    return {roots, globbing(roots, {"session-state/*/events.jsonl"})};
  }
  if (id == "gemini") {
    auto roots = geminiRoots();
    return {roots, globbing(roots, {"*/chats/*.json", "*/chats/*.jsonl"})};
  }
  if (id == "grok") {
    auto roots = grokRoots();
    return {roots, globbing(roots, {"sessions/*/*/updates.jsonl"})};
  }
  if (id == "dsh") {
    auto roots = dshRoots();
    return {roots, listingWith(roots, dshFiles)};
  }
  if (id == "antigravity") {
    auto roots = antigravityRoots();
    return {roots, globbing(roots, {"*.db"}), true};
  }
  if (id == "hermes") return databaseListing(hermesDatabases());
  if (id == "goose") return databaseListing(gooseDatabases());
  if (id == "kilo") return databaseListing(kiloDatabases());
  if (id == "zcode") return databaseListing(zcodeDatabases());
  throw std::invalid_argument("unknown harness " + id);
}

std::vector<FileSource> fileSources() {
  std::vector<FileSource> sources;
  for (const std::string& id : readingOrder()) {
    const auto reader = readers().find(id);
    if (reader == readers().end()) continue;
    Listing found = listing(id);
    sources.push_back({id, std::move(found.directories), reader->second, std::move(found.files), found.database});
  }
  return sources;
}

}  // namespace pendrel::Harnesses
