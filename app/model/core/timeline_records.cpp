// Timeline records: strict reading of the timeline documents and the values derived from their records.
#include "app/model/core/timeline_records.h"

#include "app/model/core/activity_records.h"
#include "app/model/core/display_format.h"
#include "core/engine/base/json.h"

namespace pendrel {
namespace {

// The records carry the core's own key names, whatever the caller's key style.
Decoding::Fields verbatim(const Decoding::Value& value) {
  return Decoding::Fields(Decoding::Value{value.json, value.where, Decoding::Keys::verbatim});
}

}  // namespace

std::string_view name(TimeSource source) { return source == TimeSource::toggl ? "toggl" : "automatic"; }

std::optional<TimeSource> parseTimeSource(std::string_view text) {
  if (text == "automatic") return TimeSource::automatic;
  if (text == "toggl") return TimeSource::toggl;
  return std::nullopt;
}

std::string_view label(TimeSource source) { return source == TimeSource::toggl ? "Toggl Track" : "Auto-tracked"; }

std::string_view icon(TimeSource source) { return source == TimeSource::toggl ? "arrow.down.circle" : "app"; }

std::string calendarLabel(TimeSource source) {
  return source == TimeSource::toggl ? "Toggl Track \u00b7 Imported" : "Auto-tracked";
}

std::string FocusRow::assignmentLabel() const {
  if (project) return *project;
  if (client) return *client + " \u00b7 Project unassigned";
  return "Unassigned";
}

std::string DayAgent::destination() const {
  std::vector<std::string> parts;
  if (client) parts.push_back(*client);
  if (project) {
    parts.push_back(*project);
  } else if (folder) {
    parts.push_back(lastPathComponent(*folder));
  }
  std::string out;
  for (const std::string& part : parts) out += (out.empty() ? "" : " / ") + part;
  return out;
}

std::string AgentThread::title() const {
  const std::string head = folder ? lastPathComponent(*folder) : providerName(provider);
  return branch ? head + " \u00b7 " + *branch : head;
}

std::string BillingSpan::id() const { return project + "-" + JSON::pythonFloat(startedAt); }

std::vector<const FocusRow*> DayActivity::completedAppTime() const {
  std::vector<const FocusRow*> rows;
  for (const FocusRow& row : blocks) {
    if (row.isRecorded() && row.closed && !row.ignored) rows.push_back(&row);
  }
  return rows;
}

double DayActivity::unassignedAppSeconds() const {
  double seconds = 0;
  for (const FocusRow* row : completedAppTime()) {
    if (!row->project) seconds += row->seconds();
  }
  return seconds;
}

void read(const Decoding::Value& value, TimeSource& out) {
  std::string text;
  read(value, text);
  const auto source = parseTimeSource(text);
  if (!source) value.where.fail("must be \"automatic\" or \"toggl\"");
  out = *source;
}

void read(const Decoding::Value& value, FocusRow& out) {
  const Decoding::Fields fields = verbatim(value);
  out.id = fields.required<std::string>("id");
  out.appID = fields.optional<std::string>("app_id");
  out.recordedAppName = fields.required<std::string>("app_name");
  out.startedAt = fields.required<double>("started_at");
  out.endedAt = fields.required<double>("ended_at");
  out.closed = fields.required<bool>("closed");
  out.project = fields.optional<std::string>("project");
  out.client = fields.optional<std::string>("client");
  out.ignored = fields.required<bool>("ignored");
  out.keyword = fields.optional<std::string>("keyword");
  out.tag = fields.optional<std::string>("tag");
  out.githubRepo = fields.optional<std::string>("github_repo");
  out.githubPr = fields.optional<std::int64_t>("github_pr");
  out.slackWorkspaceID = fields.optional<std::string>("slack_workspace_id");
  out.slackWorkspaceName = fields.optional<std::string>("slack_workspace");
  out.chromeProfileID = fields.optional<std::string>("chrome_profile_id");
  out.mainTitle = fields.optional<std::string>("main_title");
  out.mainAddress = fields.optional<std::string>("main_address");
  out.timeSource = fields.required<TimeSource>("time_source");
}

void read(const Decoding::Value& value, DayAgent& out) {
  const Decoding::Fields fields = verbatim(value);
  out.provider = fields.required<std::string>("provider");
  out.project = fields.optional<std::string>("project");
  out.folder = fields.optional<std::string>("folder");
  out.client = fields.optional<std::string>("client");
  out.tokens = fields.required<std::int64_t>("tokens");
  out.runtimeMillis = fields.optional<double>("runtime_millis");
  out.runtimeMethod = fields.optional<std::string>("runtime_method");
}

void read(const Decoding::Value& value, AgentThread::Run& out) {
  const Decoding::Fields fields = verbatim(value);
  out.startedAt = fields.required<double>("started_at");
  out.endedAt = fields.required<double>("ended_at");
  out.tokens = fields.required<std::int64_t>("tokens");
}

void read(const Decoding::Value& value, AgentThread& out) {
  const Decoding::Fields fields = verbatim(value);
  out.id = fields.required<std::string>("id");
  out.provider = fields.required<std::string>("provider");
  out.session = fields.optional<std::string>("session");
  out.project = fields.optional<std::string>("project");
  out.client = fields.optional<std::string>("client");
  out.folder = fields.optional<std::string>("folder");
  out.branch = fields.optional<std::string>("branch");
  out.runs = fields.required<std::vector<AgentThread::Run>>("runs");
  out.tokens = fields.required<std::int64_t>("tokens");
  out.runtimeMillis = fields.required<double>("runtime_millis");
  out.lane = fields.required<std::int64_t>("lane");
}

void read(const Decoding::Value& value, BillingSpan& out) {
  const Decoding::Fields fields = verbatim(value);
  out.project = fields.required<std::string>("project");
  out.client = fields.optional<std::string>("client");
  out.startedAt = fields.required<double>("started_at");
  out.endedAt = fields.required<double>("ended_at");
  out.billedMillis = fields.required<double>("billed_millis");
  out.threads = fields.optional<std::int64_t>("threads");
  out.agentMode = fields.optional<std::string>("agent_mode");
  out.amount = fields.optional<std::string>("amount");
  out.lane = fields.required<std::int64_t>("lane");
}

void read(const Decoding::Value& value, DayBilling& out) {
  const Decoding::Fields fields = verbatim(value);
  out.you = fields.required<std::vector<BillingSpan>>("you");
  out.ai = fields.required<std::vector<BillingSpan>>("ai");
}

void read(const Decoding::Value& value, DayActivity& out) {
  const Decoding::Fields fields = verbatim(value);
  out.day = fields.required<std::string>("day");
  out.dayStart = fields.required<double>("day_start");
  out.dayEnd = fields.required<double>("day_end");
  out.blocks = fields.required<std::vector<FocusRow>>("blocks");
  out.agents = fields.required<std::vector<DayAgent>>("agents");
  out.agentThreads = fields.optional<std::vector<AgentThread>>("agent_threads");
  out.billing = fields.optional<DayBilling>("billing");
  out.loggedHumanMillis = fields.optional<double>("logged_human_millis");
}

void read(const Decoding::Value& value, WeekTimeline& out) {
  out.days = verbatim(value).required<std::vector<DayActivity>>("days");
}

}  // namespace pendrel
