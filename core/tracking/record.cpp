// Focus recording: validating activity blocks and the guarded upsert that makes resends harmless.
#include "core/tracking/record.h"

#include "core/engine/base/error.h"
#include "core/engine/ledger/github_names.h"
#include "core/engine/base/params.h"
#include "core/engine/base/values.h"
#include "core/tracking/chrome_profiles.h"
#include "core/tracking/details.h"
#include "core/tracking/rule_values.h"
#include "core/tracking/slack.h"

namespace pendrel::Focus {
namespace {

constexpr std::int64_t maxPullRequest = 2147483647;

struct GitHubContext {
  std::string repo;
  std::optional<std::int64_t> number;
};

// The rule a block matched, as its match row stores it.
struct Match {
  std::string project;
  std::string field;
  std::string keyword;
  std::optional<std::string> tag;
};

// One block of the document after every check. An ignored block carries no
// client, context, GitHub link, match or details.
struct ActivityBlock {
  std::string id;
  std::string appID;
  std::string appName;
  std::int64_t startedAt = 0;
  std::int64_t endedAt = 0;
  bool closed = false;
  bool ignored = false;
  std::optional<std::string> client;
  std::optional<BlockContext> context;
  std::optional<GitHubContext> github;
  std::optional<Match> match;
  JSON details;
};

bool present(const JSON& value) { return !value.isNull(); }

std::optional<std::int64_t> jsonInteger(const JSON& value) {
  if (value.kind() != JSON::Kind::integer) return std::nullopt;
  return value.intValue();
}

void readInterval(const JSON& block, ActivityBlock& out) {
  const auto startedAt = jsonInteger(block["started_at"]);
  const auto endedAt = jsonInteger(block["ended_at"]);
  const auto closed = block["closed"].boolValue();
  if (!startedAt || !endedAt || !closed || *startedAt < 0 || *startedAt >= *endedAt || *endedAt > maxStamp ||
      *endedAt - *startedAt > maxBlockMillis) {
    throw EngineError::invalid("Invalid activity interval");
  }
  out.startedAt = *startedAt;
  out.endedAt = *endedAt;
  out.closed = *closed;
}

std::optional<GitHubContext> readGitHub(const JSON& github) {
  if (!present(github)) return std::nullopt;
  if (!github.pairs()) throw EngineError::invalid("Invalid GitHub activity context");
  GitHubContext context{GitHub::repoName(Values::required(github["repo"].stringValue(), "GitHub repository")),
                        std::nullopt};
  if (present(github["number"])) {
    const auto number = jsonInteger(github["number"]);
    if (!number || *number < 1 || *number > maxPullRequest) {
      throw EngineError::invalid("Invalid GitHub pull request number");
    }
    context.number = number;
  }
  return context;
}

std::optional<Match> readMatch(const JSON& match, const std::optional<GitHubContext>& github) {
  if (!present(match)) return std::nullopt;
  if (!match.pairs()) throw EngineError::invalid("Invalid rule match");
  std::string project = Values::required(match["project"].stringValue(), "Project");
  if (match["field"].stringValue() == "github" && github) {
    std::string keyword = github->repo;
    if (github->number) keyword.append("#").append(std::to_string(*github->number));
    return Match{std::move(project), "github", std::move(keyword), std::nullopt};
  }
  Rule rule = ruleValues(match["field"], match["keyword"], JSON(), match["tag"]);
  return Match{std::move(project), std::move(rule.field), std::move(rule.keyword), std::move(rule.tag)};
}

ActivityBlock readBlock(const JSON& block) {
  if (!block.pairs()) throw EngineError::invalid("Invalid activity block");
  ActivityBlock out;
  out.id = canonicalUUID(Values::required(block["id"].stringValue(), "Block ID"));
  out.appID = Values::required(block["app_id"].stringValue(), "App identifier");
  out.appName = Values::required(block["app_name"].stringValue(), "App name");
  readInterval(block, out);
  out.ignored = Params{block}.boolean("ignored");
  if (out.ignored) return out;

  const JSON& client = block["client"];
  if (present(client) && !client.string()) throw EngineError::invalid("client must be a string");
  out.client = client.stringValue();
  out.context = blockContext(block);
  out.github = readGitHub(block["github"]);
  out.match = readMatch(block["match"], out.github);
  out.details = block["details"];
  return out;
}

std::optional<std::string> project(const ActivityBlock& block) {
  if (!block.match) return std::nullopt;
  return block.match->project;
}

// Writes the block; false when the guarded upsert left the stored row as it was.
bool storeBlock(Database& db, const ActivityBlock& block) {
  return db.execute(
             "INSERT INTO focus_blocks (id, app_id, app_name, started_at, ended_at, closed, project, ignored) "
             "VALUES (?, ?, ?, ?, ?, ?, ?, ?) ON CONFLICT(id) DO UPDATE SET "
             "ended_at = max(focus_blocks.ended_at, excluded.ended_at), closed = excluded.closed "
             "WHERE focus_blocks.closed = 0 AND focus_blocks.ignored = excluded.ignored "
             "AND focus_blocks.started_at = excluded.started_at AND focus_blocks.app_id = excluded.app_id "
             "AND focus_blocks.project IS excluded.project",
             {block.id, block.appID, block.appName, block.startedAt, block.endedAt, block.closed, project(block),
              block.ignored}) > 0;
}

void storeSideRows(Database& db, const ActivityBlock& block, std::optional<bool>& keepDetails) {
  if (block.match) {
    db.execute("INSERT OR IGNORE INTO focus_matches VALUES (?, ?, ?, ?)",
               {block.id, block.match->field, block.match->keyword, block.match->tag});
  }
  if (block.github) {
    db.execute("INSERT OR IGNORE INTO focus_github VALUES (?, ?, ?)",
               {block.id, block.github->repo, block.github->number});
  }
  if (block.client) {
    db.execute("INSERT OR IGNORE INTO focus_clients SELECT ?, name FROM clients WHERE name = ?",
               {block.id, *block.client});
  }
  if (block.context) {
    db.execute("INSERT OR IGNORE INTO focus_context VALUES (?, ?, ?, ?)",
               {block.id, block.context->slackWorkspaceID, block.context->slackWorkspace,
                block.context->chromeProfileID});
  }
  if (present(block.details)) {
    if (!keepDetails) keepDetails = keepsDetails(db);
    if (*keepDetails) storeDetails(db, block.id, block.details);
  }
}

}  // namespace

std::optional<BlockContext> blockContext(const JSON& block) {
  const JSON& workspaceID = block["slack_workspace_id"];
  const JSON& workspace = block["slack_workspace"];
  const JSON& profile = block["chrome_profile_id"];
  if ((present(workspaceID) && !workspaceID.string()) || (present(workspace) && !workspace.string())) {
    throw EngineError::invalid("Slack workspace must be a string");
  }
  if (present(profile) && (!profile.string() || !ChromeProfile::validID(*profile.string()))) {
    throw EngineError::invalid("Invalid Chrome profile ID");
  }
  if (workspaceID.string() &&
      SlackTrackingContext::workspaceIDFromInput(*workspaceID.string()) != *workspaceID.string()) {
    throw EngineError::invalid("Invalid Slack workspace ID");
  }
  if (workspace.string() && SlackTrackingContext::workspaceName(*workspace.string()) != *workspace.string()) {
    throw EngineError::invalid("Invalid Slack workspace name");
  }
  if (!present(workspaceID) && !present(workspace) && !present(profile)) return std::nullopt;
  return BlockContext{workspaceID.stringValue(), workspace.stringValue(), profile.stringValue()};
}

void record(Database& db, const JSON& document) {
  const JSON::Array* blocks = document.arrayValue();
  if (!blocks || blocks->size() > maxBlocks) throw EngineError::invalid("Expected up to 1,000 activity blocks");
  // Read once, when the first block with details needs it.
  std::optional<bool> keepDetails;
  for (const JSON& element : *blocks) {
    const ActivityBlock block = readBlock(element);
    if (storeBlock(db, block)) storeSideRows(db, block, keepDetails);
  }
}

}  // namespace pendrel::Focus
