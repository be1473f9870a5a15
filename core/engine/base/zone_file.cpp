// ZoneFile: the name rule of the database's listing, the TZif layout (RFC 8536), period and wall-time lookups.
#include "core/engine/base/zone_file.h"

#include <sys/stat.h>

#include <algorithm>
#include <array>

#include "core/platform/files.h"

namespace pendrel {
namespace {

constexpr std::string_view database = "/usr/share/zoneinfo/";
// Far above any zone file the system ships (a few KiB each).
constexpr std::size_t zoneFileLimit = std::size_t{1} << 20;
// The first and last instants the date library gives a zone's periods:
// 1 January of year -32767 and 31 December of year 32767, UTC midnight.
constexpr std::int64_t firstSecond = -1096193779200;
constexpr std::int64_t lastSecond = 971890876800;
// Every wall time lies within a day of its instant.
constexpr std::int64_t day = 86400;

// Names the database's listing skips in every folder.
bool listed(std::string_view component) {
  static constexpr std::array<std::string_view, 11> skipped = {
      "Factory", "iso3166.tab", "right", "+VERSION", "version", "zone.tab", "zone1970.tab", "tzdata.zi",
      "leapseconds", "leap-seconds.list", ""};
  return !component.starts_with('.') && !component.starts_with("posix") &&
         component.find('\0') == std::string_view::npos &&
         std::find(skipped.begin(), skipped.end(), component) == skipped.end();
}

// Whether the listing of the database holds the identifier: a path of listed
// names, relative to the database, to something that is not a folder.
bool isZoneName(std::string_view identifier) {
  for (std::string_view rest = identifier;;) {
    const auto slash = rest.find('/');
    if (!listed(rest.substr(0, slash))) return false;
    if (slash == std::string_view::npos) break;
    rest.remove_prefix(slash + 1);
  }
  struct stat info {};
  return stat((std::string(database) + std::string(identifier)).c_str(), &info) == 0 && !S_ISDIR(info.st_mode);
}

// Big-endian reads over the file's bytes, each refusing to run past the end.
class Reader {
 public:
  explicit Reader(std::string_view bytes) : bytes_(bytes) {}

  bool has(std::size_t count) const { return bytes_.size() - at_ >= count; }
  std::int64_t signedValue(std::size_t width) {
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < width; ++i) value = value << 8 | static_cast<unsigned char>(bytes_[at_ + i]);
    at_ += width;
    const std::uint64_t sign = std::uint64_t{1} << (8 * width - 1);
    return static_cast<std::int64_t>((value ^ sign) - sign);
  }
  unsigned char byte() { return static_cast<unsigned char>(bytes_[at_++]); }
  std::string_view text(std::size_t count) {
    const std::string_view piece = bytes_.substr(at_, count);
    at_ += count;
    return piece;
  }
  void skip(std::size_t count) { at_ += count; }

 private:
  std::string_view bytes_;
  std::size_t at_ = 0;
};

struct Counts {
  std::size_t utIndicators, standardIndicators, leaps, transitions, types, characters;

  // The bytes of a data block whose times are `width` bytes wide.
  std::size_t blockSize(std::size_t width) const {
    return transitions * (width + 1) + types * 6 + characters + leaps * (width + 4) + standardIndicators +
           utIndicators;
  }
};

// The header: "TZif", the version, 15 reserved bytes and six counts.
std::optional<Counts> header(Reader& reader) {
  if (!reader.has(44) || reader.text(4) != "TZif") return std::nullopt;
  reader.skip(16);
  std::array<std::size_t, 6> counts{};
  for (auto& count : counts) {
    const std::int64_t value = reader.signedValue(4);
    if (value < 0) return std::nullopt;
    count = static_cast<std::size_t>(value);
  }
  return Counts{counts[0], counts[1], counts[2], counts[3], counts[4], counts[5]};
}

struct LocalTimeType {
  std::int64_t offset;
  bool daylight;
  std::string_view abbreviation;

  bool operator==(const LocalTimeType&) const = default;
};

}  // namespace

std::optional<ZoneFile> ZoneFile::read(std::string_view identifier) {
  if (!isZoneName(identifier)) return std::nullopt;
  const auto bytes = readRegularFile(std::string(database) + std::string(identifier), zoneFileLimit);
  if (!bytes) return std::nullopt;
  Reader reader(*bytes);
  auto counts = header(reader);
  if (!counts) return std::nullopt;
  // Version 2 and later repeat the data with 64-bit times after the 32-bit block.
  const bool wide = (*bytes)[4] != '\0';
  if (wide) {
    if (!reader.has(counts->blockSize(4))) return std::nullopt;
    reader.skip(counts->blockSize(4));
    counts = header(reader);
    if (!counts) return std::nullopt;
  }
  const std::size_t width = wide ? 8 : 4;
  if (counts->types == 0 || !reader.has(counts->blockSize(width))) return std::nullopt;
  std::vector<std::int64_t> times(counts->transitions);
  for (auto& time : times) time = reader.signedValue(width);
  std::vector<std::size_t> indices(counts->transitions);
  for (auto& index : indices) {
    index = reader.byte();
    if (index >= counts->types) return std::nullopt;
  }
  struct Stored {
    std::int64_t offset;
    bool daylight;
    std::size_t abbreviation;
  };
  std::vector<Stored> stored(counts->types);
  for (auto& type : stored) {
    type.offset = reader.signedValue(4);
    type.daylight = reader.byte() != 0;
    type.abbreviation = reader.byte();
  }
  const std::string_view characters = reader.text(counts->characters);
  std::vector<LocalTimeType> types;
  for (const auto& type : stored) {
    const std::string_view from = characters.substr(std::min(type.abbreviation, characters.size()));
    types.push_back({type.offset, type.daylight, from.substr(0, from.find('\0'))});
  }
  // All time before the first listed change keeps the first standard-time
  // type (else the first type), so the first change is at firstSecond.
  const auto standard = std::find_if(types.begin(), types.end(), [](const LocalTimeType& type) { return !type.daylight; });
  std::vector<std::pair<std::int64_t, LocalTimeType>> stamped;
  if (times.empty() || times.front() != firstSecond) {
    stamped.emplace_back(firstSecond, standard == types.end() ? types.front() : *standard);
  }
  for (std::size_t i = 0; i < times.size(); ++i) stamped.emplace_back(times[i], types[indices[i]]);
  // A change to the same offset, abbreviation and flag ends no period.
  std::vector<Change> changes;
  for (std::size_t i = 0; i < stamped.size(); ++i) {
    if (i == 0 || !(stamped[i].second == stamped[i - 1].second)) {
      changes.push_back({stamped[i].first, stamped[i].second.offset});
    }
  }
  std::string rule;
  const std::string_view whole = *bytes;
  if (wide && whole.size() >= 2 && whole.back() == '\n') {
    const std::size_t start = whole.rfind('\n', whole.size() - 2);
    if (start != std::string_view::npos) rule = whole.substr(start + 1, whole.size() - start - 2);
  }
  return ZoneFile(std::move(changes), std::move(rule));
}

ZoneFile::Period ZoneFile::periodAt(std::size_t index) const {
  return {changes_[index].at, index + 1 < changes_.size() ? changes_[index + 1].at : lastSecond,
          changes_[index].offset};
}

std::size_t ZoneFile::indexAt(std::int64_t seconds) const {
  const auto after = std::upper_bound(changes_.begin(), changes_.end(), seconds,
                                      [](std::int64_t instant, const Change& change) { return instant < change.at; });
  return after == changes_.begin() ? 0 : static_cast<std::size_t>(after - changes_.begin()) - 1;
}

ZoneFile::Period ZoneFile::period(std::int64_t seconds) const { return periodAt(indexAt(seconds)); }

ZoneFile::WallTime ZoneFile::wallTime(std::int64_t localSeconds) const {
  // The periods that could hold it: those overlapping the day around it.
  std::optional<Period> found;
  std::optional<Period> before;
  for (std::size_t index = indexAt(localSeconds - day); index < changes_.size(); ++index) {
    const Period candidate = periodAt(index);
    if (candidate.begin > localSeconds + day) break;
    const std::int64_t instant = localSeconds - candidate.offset;
    if (instant >= candidate.begin && instant < candidate.end) {
      if (found) return {WallTime::Kind::repeated, *found};
      found = candidate;
    } else if (instant >= candidate.end) {
      before = candidate;
    }
  }
  if (found) return {WallTime::Kind::unique, *found};
  // Beyond the first or last period's bounds a wall time keeps that period.
  if (!before || before->end == lastSecond) return {WallTime::Kind::unique, before.value_or(periodAt(0))};
  return {WallTime::Kind::skipped, *before};
}

}  // namespace pendrel
