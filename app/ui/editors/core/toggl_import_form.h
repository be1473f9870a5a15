// TogglImportForm: the Toggl project, target project and days that the Toggl import sheet chooses, in the ledger's zone.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/model/core/integration_records.h"
#include "app/model/core/snapshot.h"
#include "core/engine/base/day.h"

namespace pendrel {

// One entry of a picker: nothing stands for "Choose project".
template <typename Value>
struct ImportChoice {
  std::optional<Value> value;
  std::string label;
  friend bool operator==(const ImportChoice&, const ImportChoice&) = default;
};

// What the sheet hands back: the end is the day after the last day.
struct TogglImportRequest {
  TogglProject project;
  std::string target;
  std::string start;
  std::string endExclusive;
  friend bool operator==(const TogglImportRequest&, const TogglImportRequest&) = default;
};

// Days are calendar days of the ledger zone: the snapshot's zone, or the
// system's when no zone has that identifier. Counting whole days makes a
// 23- or 25-hour day around a clock change one day like any other.
class TogglImportForm {
 public:
  // Both days start as today in the ledger zone (`now` in Unix milliseconds).
  TogglImportForm(std::vector<TogglProject> sources, Snapshot snapshot, std::int64_t now);

  std::optional<std::int64_t> source;
  std::optional<std::string> target;
  Day start;
  Day last;

  // Opens on the shown period's first and last days (a day that cannot be
  // read leaves its value), and picks the only Toggl project and the only
  // project when there is just one. Run on every showing.
  void applyDefaults();

  const TimeZone& zone() const { return zone_; }
  // Days from the first to the last: 0 for a one-day range, negative when the last lies before the first.
  std::int64_t days() const { return last.ordinal() - start.ordinal(); }
  // 1 to 31 days.
  bool rangeValid() const { return days() >= 0 && days() <= 30; }
  bool canImport() const { return request().has_value(); }
  std::optional<TogglImportRequest> request() const;

  // "Choose project", then the Toggl projects by their labels.
  std::vector<ImportChoice<std::int64_t>> sourceChoices() const;
  // "Choose project", then the ledger's projects, "name / client" for one with a client.
  std::vector<ImportChoice<std::string>> targetChoices() const;
  // Names the zone by the snapshot's identifier as written, even one that names no zone.
  std::string rangeNote() const;

  static constexpr const char* rangeWarning = "Choose a date range of 1 to 31 days.";
  static constexpr const char* overlapNote =
      "Imported time is added to manually logged and automatic time. Overlaps count toward both sources.";

 private:
  std::vector<TogglProject> sources_;
  Snapshot snapshot_;
  TimeZone zone_;
};

}  // namespace pendrel
