// Integration records: their strict reading and their computed texts.
#include "app/model/core/integration_records.h"

#include <array>

namespace pendrel {
namespace {

struct StatusFacts {
  GitHubStatus status;
  std::string_view rawValue;
  std::string_view description;
};

constexpr std::array<StatusFacts, 4> statuses = {{
    {GitHubStatus::connected, "connected", "GitHub CLI is signed in."},
    {GitHubStatus::missing, "missing", "Install GitHub CLI, then run gh auth login in Terminal."},
    {GitHubStatus::unverified, "unverified",
     "GitHub sign-in could not be verified. Run gh auth status in Terminal to check."},
    {GitHubStatus::unavailable, "unavailable", "GitHub CLI did not respond. Check your connection and try again."},
}};

}  // namespace

std::string_view rawValue(GitHubStatus status) { return statuses[static_cast<std::size_t>(status)].rawValue; }
std::string_view description(GitHubStatus status) { return statuses[static_cast<std::size_t>(status)].description; }

std::optional<GitHubStatus> parseGitHubStatus(std::string_view text) {
  for (const StatusFacts& facts : statuses) {
    if (facts.rawValue == text) return facts.status;
  }
  return std::nullopt;
}

std::optional<std::string> TogglAccount::workspaceName() const {
  if (!workspaceId) return std::nullopt;
  for (const Workspace& workspace : workspaces) {
    if (workspace.id == *workspaceId) return workspace.name;
  }
  return std::nullopt;
}

std::string TogglProject::label() const {
  return name + (archived ? " (archived)" : "") + " \u00B7 #" + std::to_string(id);
}

void read(const Decoding::Value& value, OpenRouterAccount::Totals& out) {
  const Decoding::Fields fields(value);
  out.spendUsd = fields.required<std::string>("spendUsd");
  out.requests = fields.required<std::int64_t>("requests");
  out.tokens = fields.required<std::int64_t>("tokens");
}

void read(const Decoding::Value& value, OpenRouterAccount::ModelUsage& out) {
  const Decoding::Fields fields(value);
  out.model = fields.required<std::string>("model");
  out.spendUsd = fields.required<std::string>("spendUsd");
  out.requests = fields.required<std::int64_t>("requests");
  out.tokens = fields.required<std::int64_t>("tokens");
}

void read(const Decoding::Value& value, OpenRouterAccount& out) {
  const Decoding::Fields fields(value);
  out.start = fields.optional<std::string>("start");
  out.endExclusive = fields.optional<std::string>("endExclusive");
  out.fetchedAt = fields.required<double>("fetchedAt");
  out.totals = fields.required<OpenRouterAccount::Totals>("totals");
  out.models = fields.required<std::vector<OpenRouterAccount::ModelUsage>>("models");
}

void read(const Decoding::Value& value, TogglAccount::Workspace& out) {
  const Decoding::Fields fields(value);
  out.id = fields.required<std::int64_t>("id");
  out.name = fields.required<std::string>("name");
}

void read(const Decoding::Value& value, TogglAccount& out) {
  const Decoding::Fields fields(value);
  out.name = fields.required<std::string>("name");
  out.email = fields.required<std::string>("email");
  out.workspaceId = fields.optional<std::int64_t>("workspaceId");
  out.workspaces = fields.required<std::vector<TogglAccount::Workspace>>("workspaces");
}

void read(const Decoding::Value& value, TogglProject& out) {
  const Decoding::Fields fields(Decoding::Value{value.json, value.where, Decoding::Keys::verbatim});
  out.id = fields.required<std::int64_t>("id");
  out.name = fields.required<std::string>("name");
  out.archived = fields.required<bool>("archived");
  out.workspaceId = fields.optional<std::int64_t>("workspace_id");
}

void read(const Decoding::Value& value, GitHubStatus& out) {
  std::string text;
  read(value, text);
  const auto status = parseGitHubStatus(text);
  if (!status) value.where.fail("must be connected, missing, unverified or unavailable");
  out = *status;
}

}  // namespace pendrel
