// Activity and usage records: their strict reading and their computed values.
#include "app/model/core/activity_records.h"

#include <set>

#include "core/platform/url_components.h"
#include "core/platform/uuid.h"

namespace pendrel {

std::int64_t Summary::allTokens() const {
  std::int64_t sum = 0;
  for (const auto& [provider, usage] : agents) sum += usage.tokens.total();
  return sum;
}

std::string Project::category() const {
  if (kind == "billable") return "Client work";
  if (kind == "internal") return "Internal";
  return "Personal";
}

std::string lastPathComponent(std::string_view path) {
  const std::size_t end = path.find_last_not_of('/');
  if (end == std::string_view::npos) return path.empty() ? std::string() : std::string("/");
  const std::string_view trimmed = path.substr(0, end + 1);
  const std::size_t slash = trimmed.rfind('/');
  return std::string(slash == std::string_view::npos ? trimmed : trimmed.substr(slash + 1));
}

namespace {

// A query value with everything but unreserved characters escaped.
std::string queryValue(std::string_view text) {
  static constexpr char digits[] = "0123456789ABCDEF";
  std::string out;
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    const bool alphanumeric = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    if (alphanumeric || c == '-' || c == '.' || c == '_' || c == '~') {
      out += c;
    } else {
      out += '%';
      out += digits[byte >> 4];
      out += digits[byte & 15];
    }
  }
  return out;
}

}  // namespace

std::optional<std::string> AgentChat::url(std::string_view provider) const {
  if (!UUID::parse(id)) return std::nullopt;
  if (provider == "codex") return "codex://threads/" + id;
  if (provider != "claude") return std::nullopt;
  if (claudeDesktopID) return "claude://code/continue?session=" + queryValue(*claudeDesktopID);
  return "claude://resume?session=" + queryValue(id);
}

std::string AgentChat::menuTitle(std::string_view lastAtText) const {
  std::string text;
  for (const std::optional<std::string>& part : {title, sourceContext}) {
    if (part) text += *part + " · ";
  }
  return text + std::string(lastAtText);
}

std::string Activity::folderName() const { return folder ? lastPathComponent(*folder) : "Unknown folder"; }

std::string Activity::displayTitle() const {
  if (sessions && sessions->size() == 1) {
    if (auto title = sessions->front().title) return *std::move(title);
  }
  return folderName();
}

std::optional<std::string> Activity::sourceContext() const {
  std::set<std::optional<std::string>> contexts;
  if (sessions) {
    for (const AgentChat& chat : *sessions) contexts.insert(chat.sourceContext);
  }
  if (contexts.size() == 1 && *contexts.begin()) return *contexts.begin();
  if (!folder) return std::nullopt;
  std::string name = lastPathComponent(*folder);
  if (displayTitle() == name) return std::nullopt;
  return name;
}

const AgentUsage* Activity::usage() const {
  const auto found = summary.agents.find(provider);
  return found == summary.agents.end() ? nullptr : &found->second;
}

void read(const Decoding::Value& value, Tokens& out) {
  const Decoding::Fields fields(value);
  out = {fields.required<std::int64_t>("input"), fields.required<std::int64_t>("cached"),
         fields.required<std::int64_t>("cacheWrite"), fields.required<std::int64_t>("output")};
}

void read(const Decoding::Value& value, AgentUsage& out) {
  const Decoding::Fields fields(value);
  out.tokens = fields.required<Tokens>("tokens");
  out.runtimeHours = fields.optional<std::string>("runtimeHours");
  out.runtimeKind = fields.optional<std::string>("runtimeKind");
  out.models = fields.required<std::map<std::string, Tokens, std::less<>>>("models");
  out.apiEquivalentUsd = fields.optional<std::string>("apiEquivalentUsd");
  out.modelApiEquivalentUsd = fields.required<std::map<std::string, std::string, std::less<>>>("modelApiEquivalentUsd");
}

void read(const Decoding::Value& value, Summary& out) {
  const Decoding::Fields fields(value);
  out.humanHours = fields.required<std::string>("humanHours");
  out.agents = fields.required<std::map<std::string, AgentUsage, std::less<>>>("agents");
  out.providerExpenses = fields.required<std::string>("providerExpenses");
  out.estimatedTokenValue = fields.required<std::string>("estimatedTokenValue");
  out.tokensWithoutPrice = fields.required<std::int64_t>("tokensWithoutPrice");
  out.apiEquivalentUsd = fields.optional<std::string>("apiEquivalentUsd");
  out.tokensWithoutApiPrice = fields.required<std::int64_t>("tokensWithoutApiPrice");
}

void read(const Decoding::Value& value, AgentChat& out) {
  const Decoding::Fields fields(value);
  out.id = fields.required<std::string>("id");
  out.lastAt = fields.required<double>("lastAt");
  out.title = fields.optional<std::string>("title");
  out.sourceContext = fields.optional<std::string>("sourceContext");
  out.claudeDesktopID = fields.optional<std::string>("claudeDesktopID");
}

void read(const Decoding::Value& value, PullRequest& out) {
  const Decoding::Fields fields(value);
  out.number = fields.required<std::int64_t>("number");
  out.title = fields.required<std::string>("title");
  out.state = fields.required<std::string>("state");
  out.url = fields.required<std::string>("url");
  const auto url = URLComponents::parse(out.url);
  if (!url || !url->scheme || !url->host || url->host->empty()) {
    value.where.field("url").fail("must be an absolute URL with a host");
  }
}

void read(const Decoding::Value& value, FolderSource& out) {
  const Decoding::Fields fields(value);
  out.path = fields.required<std::string>("path");
  out.repo = fields.optional<std::string>("repo");
}

void read(const Decoding::Value& value, Project& out) {
  const Decoding::Fields fields(value);
  out.name = fields.required<std::string>("name");
  out.client = fields.optional<std::string>("client");
  out.kind = fields.required<std::string>("kind");
  out.folders = fields.required<std::vector<std::string>>("folders");
  out.githubRepo = fields.optional<std::string>("githubRepo");
  out.githubRefreshedAt = fields.optional<double>("githubRefreshedAt");
  out.githubRoutedPrs = fields.optional<std::vector<std::int64_t>>("githubRoutedPrs");
  out.githubPullRequests = fields.optional<std::vector<PullRequest>>("githubPullRequests");
  out.folderSources = fields.optional<std::vector<FolderSource>>("folderSources");
}

void read(const Decoding::Value& value, Activity& out) {
  const Decoding::Fields fields(value);
  out.provider = fields.required<std::string>("provider");
  out.folder = fields.optional<std::string>("folder");
  out.branch = fields.optional<std::string>("branch");
  out.project = fields.optional<std::string>("project");
  out.task = fields.optional<std::string>("task");
  out.sessions = fields.optional<AgentChats>("sessions");
  out.firstAt = fields.optional<double>("firstAt");
  out.lastAt = fields.required<double>("lastAt");
  out.endedAt = fields.optional<double>("endedAt");
  out.entryCount = fields.required<std::int64_t>("entryCount");
  out.summary = fields.required<Summary>("summary");
  out.pullRequest = fields.optional<PullRequest>("pullRequest");
  out.githubRepo = fields.optional<std::string>("githubRepo");
  out.client = fields.optional<std::string>("client");
  out.folderRepo = fields.optional<std::string>("folderRepo");
  out.headCommit = fields.optional<std::string>("headCommit");
}

}  // namespace pendrel
