// DiarySchedule::run: the due check, the running guard and back-off, the agent's start and the recorded outcome.
#include "core/diary/diary_run.h"

#include <unistd.h>

#include <cmath>
#include <filesystem>

#include "core/diary/diary_clock.h"
#include "core/diary/diary_retro_store.h"
#include "core/diary/diary_store.h"
#include "core/engine/agent_mcp_command.h"
#include "core/engine/base/error.h"
#include "core/engine/base/json.h"
#include "core/engine/ledger/database.h"
#include "core/engine/ledger/schema.h"
#include "core/engine/ledger/settings.h"
#include "core/platform/files.h"
#include "core/platform/process.h"

namespace pendrel::DiarySchedule {
namespace {

constexpr double runningGuard = 3600;
constexpr double failureBackOff = 900;

std::string attemptKey(const UUID& routine) { return "diary_schedule_status/" + routine.text(); }

double seconds(std::chrono::system_clock::time_point instant) {
  return std::chrono::duration<double>(instant.time_since_epoch()).count();
}

void store(Database& db, const UUID& routine, const Attempt& attempt) {
  auto value = JSON::object({{"message", attempt.message}, {"at", attempt.at}});
  if (attempt.running) value.set("running", *attempt.running);
  Store::setSetting(db, attemptKey(routine), value.compactText());
}

// Whether an earlier attempt holds this run back.
bool heldBack(const std::optional<Attempt>& last, double now, bool force) {
  if (!last) return false;
  const double elapsed = now - last->at;
  if (last->running.value_or(false) && elapsed < runningGuard) return true;
  return !force && !last->message.empty() && elapsed < failureBackOff;
}

// Records a finished attempt in a connection of its own and tells listeners.
void finish(const std::string& database, const UUID& routine, const std::string& message, const RunOptions& options) {
  auto db = Schema::open(database);
  store(db, routine, {message, seconds(std::chrono::system_clock::now()), std::nullopt});
  options.post(Notify::Notification::diaryChanged);
}

// Whether the agent saved what was due.
bool saved(Database& db, const std::string& project, const std::optional<DiaryStore::Work>& work,
           const std::optional<DiaryPeriod>& retro, std::int64_t startMs) {
  if (work) {
    const auto entry = DiaryStore::entry(db, project, work->day.iso());
    const std::int64_t before = work->draft ? work->draft->revision : 0;
    return (entry ? entry->revision : 0) > before;
  }
  const auto written = DiaryRetroStore::retro(db, project, *retro);
  return (written ? written->writtenAt : 0) >= startMs;
}

}  // namespace

std::optional<Attempt> lastAttempt(Database& db, const UUID& routine) {
  const auto text = Store::setting(db, attemptKey(routine));
  if (!text) return std::nullopt;
  const auto value = JSON::parse(*text);
  const auto message = value["message"].stringValue();
  const auto at = value["at"].doubleValue();
  const auto& running = value["running"];
  if (!message || !at || (!running.isNull() && !running.boolValue())) {
    throw EngineError::invalid("The Diary schedule status could not be read.");
  }
  return Attempt{*message, *at, running.boolValue()};
}

std::vector<std::string> agentArguments(const Runner& runner, const std::string& cli, const std::string& database,
                                        const UUID& routine) {
  const auto server = std::string(DiarySchedule::server);
  const auto serverArguments = AgentMCPCommand{cli, database, false, routine, false}.arguments();
  const auto prompt = instruction(server, false);
  if (runner.agent == DiaryAgent::codex) {
    std::string args;
    for (const auto& argument : serverArguments) {
      args += (args.empty() ? "" : ", ") + JSON(argument).pythonText(std::nullopt);
    }
    // The agent reads text outsiders can shape, so its own tools may only read.
    return {"exec",
            "--skip-git-repo-check",
            "--sandbox",
            "read-only",
            "-c",
            "mcp_servers." + server + ".command=" + JSON(cli).pythonText(std::nullopt),
            "-c",
            "mcp_servers." + server + ".args=[" + args + "]",
            prompt};
  }
  const auto config = JSON::object(
      {{"mcpServers",
        JSON::object({{server, JSON::object({{"type", "stdio"},
                                             {"command", cli},
                                             {"args", JSON::strings(serverArguments)}})}})}});
  std::string tools;
  for (const auto* name : {"get_diary_work", "submit_diary_entry", "get_diary_retro_work", "submit_diary_retro"}) {
    tools += tools.empty() ? "mcp__" : ",mcp__";
    tools += server;
    tools += "__";
    tools += name;
  }
  for (const auto tool : claudeEvidenceTools) {
    // Only the read-only forms of git branch: the others create, rename or delete branches.
    if (tool == "Bash(git branch:*)") {
      tools += ",Bash(git branch --list:*),Bash(git branch --show-current)";
    } else {
      tools += ',';
      tools += tool;
    }
  }
  // git's --output writes a file wherever injected text points it.
  return {"--print", "--mcp-config", config.pythonText(std::nullopt), "--allowedTools", tools,
          "--disallowedTools", "Bash(git *--output*)", "--", prompt};
}

std::string agentPath(const Runner& runner, const char* inherited) {
  std::vector<std::string> entries = {std::filesystem::path(runner.executable).parent_path().string(),
                                      "/home/linuxbrew/.linuxbrew/bin",
                                      "/usr/local/bin",
                                      "/usr/bin",
                                      "/bin",
                                      "/usr/sbin",
                                      "/sbin"};
  std::string_view rest = inherited ? inherited : "";
  while (!rest.empty()) {
    const auto end = std::min(rest.find(':'), rest.size());
    // A relative entry would run whatever the agent's working folder holds.
    if (rest.substr(0, end).starts_with('/')) entries.emplace_back(rest.substr(0, end));
    rest.remove_prefix(std::min(end + 1, rest.size()));
  }
  std::string path;
  for (const auto& entry : entries) {
    if (entry.empty()) continue;
    path += (path.empty() ? "" : ":") + entry;
  }
  return path;
}

void run(const std::string& database, const UUID& routine, const Runner& runner, const RunOptions& options) {
  auto reader = Database::readOnly(database);
  const auto project = DiaryStore::project(reader, routine);
  const auto schedule = DiaryStore::routine(reader, project);
  if (!schedule || schedule->agent != runner.agent) return;
  const auto nowMs = DiaryClock::millis(options.now);
  const auto work = DiaryStore::work(reader, project, *schedule, std::nullopt, nowMs);
  const auto retro = DiaryRetroStore::nextWork(reader, project, nowMs);
  if (!work && !retro) return;
  const auto startMs = nowMs;
  const double now = seconds(options.now);
  if (heldBack(lastAttempt(reader, routine), now, options.force)) return;

  bool marked = false;
  Process::Result result;
  try {
    validate(runner);
    if (!options.cli) throw EngineError::invalid("Quillfen couldn’t find its command-line tool.");
    const auto& cli = *options.cli;
    {
      auto writer = Schema::open(database);
      // Read again under the write lock, so two runs never both start.
      marked = writer.transaction(true, [&] {
        if (heldBack(lastAttempt(writer, routine), now, options.force)) return false;
        store(writer, routine, {"", seconds(std::chrono::system_clock::now()), true});
        return true;
      });
    }
    if (!marked) return;
    options.post(Notify::Notification::diaryChanged);

    Process::Request request;
    request.program = runner.executable;
    request.arguments = agentArguments(runner, cli, database, routine);
    request.environment.set("PATH", agentPath(runner, std::getenv("PATH")));
    request.directory = runner.directory;
    request.captureError = false;
    const auto log = logPath(routine);
    try {
      createPrivateFolders(std::filesystem::path(log).parent_path());
    } catch (const std::filesystem::filesystem_error&) {
      // The agent then writes to /dev/null.
    }
    request.outputFile = log;
    request.outputFileLimit = options.logLimit;
    request.timeLimit = options.agentLimit;
    request.stopSignal = SIGTERM;
    // What the agent started ends with it: nothing goes on spending or writing the log unattended.
    request.endGroup = true;
    result = Process::run(request);
  } catch (const std::exception& error) {
    try {
      finish(database, routine, error.what(), options);
    } catch (...) {
      // The first error is the one worth reporting.
    }
    throw;
  }

  const auto title = std::string(DiaryAgents::title(runner.agent));
  std::string message;
  if (result.status != 0) {
    message = title + " stopped with exit status " + std::to_string(result.status) + ". Open the run log for details.";
  } else if (!saved(reader, project, work, retro, startMs)) {
    message = title + " finished without saving the diary. Open the run log for details.";
  }
  finish(database, routine, message, options);
}

}  // namespace pendrel::DiarySchedule
