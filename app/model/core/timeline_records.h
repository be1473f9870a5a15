// Timeline records: the day and week documents of "focus timeline", read strictly, and the values derived from them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/model/core/decoding.h"

namespace pendrel {

// Where a row comes from: recorded by the app, or imported from Toggl Track.
enum class TimeSource { automatic, toggl };

// "automatic" or "toggl".
std::string_view name(TimeSource source);
// Exactly one of the two names, or nothing.
std::optional<TimeSource> parseTimeSource(std::string_view text);
// The source's label in lists: "Auto-tracked" or "Toggl Track".
std::string_view label(TimeSource source);
// The system symbol of the source: "app" or "arrow.down.circle".
std::string_view icon(TimeSource source);
// The source's label over calendar columns: "Auto-tracked" or "Toggl Track · Imported".
std::string calendarLabel(TimeSource source);

// One row of the timeline: a recorded block ("automatic") or imported Toggl time ("toggl").
struct FocusRow {
  std::string id{};
  std::optional<std::string> appID{};
  std::string recordedAppName{};
  double startedAt = 0;
  double endedAt = 0;
  bool closed = false;
  std::optional<std::string> project{};
  std::optional<std::string> client{};
  bool ignored = false;
  std::optional<std::string> keyword{};
  std::optional<std::string> tag{};
  std::optional<std::string> githubRepo{};
  std::optional<std::int64_t> githubPr{};
  std::optional<std::string> slackWorkspaceID{};
  std::optional<std::string> slackWorkspaceName{};
  std::optional<std::string> chromeProfileID{};
  std::optional<std::string> mainTitle{};
  std::optional<std::string> mainAddress{};
  TimeSource timeSource = TimeSource::automatic;

  bool isRecorded() const { return timeSource == TimeSource::automatic; }
  // (endedAt − startedAt) / 1000, not clamped.
  double seconds() const { return (endedAt - startedAt) / 1000; }
  // The project; else the client and " · Project unassigned"; else "Unassigned".
  std::string assignmentLabel() const;
};

// One agent's totals for the day, per provider, project and folder.
struct DayAgent {
  std::string provider{};
  std::optional<std::string> project{};
  std::optional<std::string> folder{};
  std::optional<std::string> client{};
  std::int64_t tokens = 0;
  std::optional<double> runtimeMillis{};
  std::optional<std::string> runtimeMethod{};

  // The client, then the project or else the folder's last component, joined " / ".
  std::string destination() const;
};

// One agent thread of the day and its runs.
struct AgentThread {
  struct Run {
    double startedAt = 0;
    double endedAt = 0;
    std::int64_t tokens = 0;
  };

  std::string id{};
  std::string provider{};
  std::optional<std::string> session{};
  std::optional<std::string> project{};
  std::optional<std::string> client{};
  std::optional<std::string> folder{};
  std::optional<std::string> branch{};
  std::vector<Run> runs{};
  std::int64_t tokens = 0;
  double runtimeMillis = 0;
  std::int64_t lane = 0;

  // The folder's last component (else the provider's name), then " · " and the branch when there is one.
  std::string title() const;
};

// One billed span of the day.
struct BillingSpan {
  std::string project{};
  std::optional<std::string> client{};
  double startedAt = 0;
  double endedAt = 0;
  double billedMillis = 0;
  std::optional<std::int64_t> threads{};
  std::optional<std::string> agentMode{};
  std::optional<std::string> amount{};
  std::int64_t lane = 0;

  // The project, "-" and the start as the shortest text that reads back, whole numbers with ".0": "P-500.0".
  std::string id() const;
};

// The day's billed spans: the human ones and the agents'.
struct DayBilling {
  std::vector<BillingSpan> you{};
  std::vector<BillingSpan> ai{};
};

// One day object of the timeline document.
struct DayActivity {
  std::string day{};
  double dayStart = 0;
  double dayEnd = 0;
  std::vector<FocusRow> blocks{};
  std::vector<DayAgent> agents{};
  std::optional<std::vector<AgentThread>> agentThreads{};
  std::optional<DayBilling> billing{};
  std::optional<double> loggedHumanMillis{};

  // The recorded rows that are closed and not ignored, in document order.
  std::vector<const FocusRow*> completedAppTime() const;
  // The seconds of the completed rows without a project.
  double unassignedAppSeconds() const;
};

// The week timeline document ("focus timeline --week").
struct WeekTimeline {
  std::vector<DayActivity> days{};
};

// Each reader takes the keys exactly as the core writes them; a required key
// missing, null or of the wrong type, a fraction in a whole-number field or an
// unknown time source fails the whole document.
void read(const Decoding::Value& value, TimeSource& out);
void read(const Decoding::Value& value, FocusRow& out);
void read(const Decoding::Value& value, DayAgent& out);
void read(const Decoding::Value& value, AgentThread::Run& out);
void read(const Decoding::Value& value, AgentThread& out);
void read(const Decoding::Value& value, BillingSpan& out);
void read(const Decoding::Value& value, DayBilling& out);
void read(const Decoding::Value& value, DayActivity& out);
void read(const Decoding::Value& value, WeekTimeline& out);

}  // namespace pendrel
