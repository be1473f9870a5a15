// Timeline records: strict reading of the week timeline's days and block rows.
#include "app/model/core/timeline_records.h"

namespace pendrel {
namespace {

// The rows carry the core's own key names, whatever the caller's key style.
Decoding::Fields verbatim(const Decoding::Value& value) {
  return Decoding::Fields(Decoding::Value{value.json, value.where, Decoding::Keys::verbatim});
}

}  // namespace

void read(const Decoding::Value& value, FocusRow& out) {
  const Decoding::Fields fields = verbatim(value);
  out.id = fields.required<std::string>("id");
  out.appID = fields.optional<std::string>("app_id");
  out.recordedAppName = fields.required<std::string>("app_name");
  out.closed = fields.required<bool>("closed");
  out.project = fields.optional<std::string>("project");
  out.ignored = fields.required<bool>("ignored");
  out.slackWorkspaceID = fields.optional<std::string>("slack_workspace_id");
  out.slackWorkspaceName = fields.optional<std::string>("slack_workspace");
  out.chromeProfileID = fields.optional<std::string>("chrome_profile_id");
  out.mainTitle = fields.optional<std::string>("main_title");
  out.mainAddress = fields.optional<std::string>("main_address");
  out.timeSource = fields.required<std::string>("time_source");
}

void read(const Decoding::Value& value, DayActivity& out) {
  const Decoding::Fields fields = verbatim(value);
  out.day = fields.required<std::string>("day");
  out.blocks = fields.required<std::vector<FocusRow>>("blocks");
}

void read(const Decoding::Value& value, WeekTimeline& out) {
  out.days = verbatim(value).required<std::vector<DayActivity>>("days");
}

}  // namespace pendrel
