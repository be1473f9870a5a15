// ZoneFile: one zone of the system time-zone database, read from its TZif file into periods of one offset.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace pendrel {

// The zone's listed clock changes, as the date library reads a file of the
// database (/usr/share/zoneinfo) when built on the system's files: the same
// names are zones, and the same instants begin and end its periods.
class ZoneFile {
 public:
  // A stretch of Unix seconds [begin, end) with one offset east of UTC.
  struct Period {
    std::int64_t begin = 0;
    std::int64_t end = 0;
    std::int64_t offset = 0;
  };

  // Where a wall time falls: in one period, in a gap a clock change skips,
  // or twice, in the period before a change and in the one after it.
  struct WallTime {
    enum class Kind { unique, skipped, repeated };
    Kind kind = Kind::unique;
    // Its period; before a gap, the period the gap ends; when repeated, the earlier one.
    Period first;
  };

  // The zone the database names so; nothing when the identifier is not a
  // zone of it (a path the database's own listing leaves out: "right/...",
  // "posix...", "Factory", its tables) or its file is not a TZif file.
  static std::optional<ZoneFile> read(std::string_view identifier);

  // The period holding the instant (Unix seconds).
  Period period(std::int64_t seconds) const;
  // Where the wall time (seconds since local 1970-01-01T00:00) falls.
  WallTime wallTime(std::int64_t localSeconds) const;
  // The file's closing POSIX rule for instants after its last listed change
  // ("CET-1CEST,M3.5.0,M10.5.0/3"), empty when it has none.
  const std::string& closingRule() const { return closingRule_; }

 private:
  struct Change {
    std::int64_t at = 0;
    std::int64_t offset = 0;
  };

  // Every change that alters the offset, abbreviation or daylight flag, the
  // first one standing for all time before the file's first change.
  std::vector<Change> changes_;
  std::string closingRule_;

  ZoneFile(std::vector<Change> changes, std::string closingRule)
      : changes_(std::move(changes)), closingRule_(std::move(closingRule)) {}
  Period periodAt(std::size_t index) const;
  // The index of the change in force at the instant.
  std::size_t indexAt(std::int64_t seconds) const;
};

}  // namespace pendrel
