// The GitHub contribution cache's records: keys, counts, entries, gh's account file and the resolved user.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <string>

#include "app/model/core/ledger_snapshots.h"
#include "app/model/core/period.h"

namespace pendrel::GitHubContributions {

// A moment as seconds since 1970-01-01 UTC, with fraction.
using Moment = double;
inline constexpr Moment distantPast = -std::numeric_limits<double>::infinity();

// Seconds from 1970-01-01 to 2001-01-01 UTC: the file's times count from the later date.
inline constexpr double referenceDateOffset = 978307200;

// One repository ("owner/repo", lower case), one gh login (lower case) and one range of days.
struct Key {
  std::string repo;
  std::string author;
  LedgerRange range;

  friend bool operator==(const Key&, const Key&) = default;
};

// A count and the start of the refresh that produced it.
struct Count {
  std::int64_t value = 0;
  Moment fetchedAt = 0;

  friend bool operator==(const Count&, const Count&) = default;
};

struct Entry {
  Key key;
  std::optional<Count> commits;
  std::optional<Count> pullRequests;

  // The later fetch of the two counts; the distant past for a missing count.
  Moment lastUpdated() const;
  friend bool operator==(const Entry&, const Entry&) = default;
};

// gh's account file and its state on disk: a new sign-in rewrites it.
struct AuthSource {
  std::string path;
  std::optional<LedgerSnapshots::FileVersion> version;

  // $GH_CONFIG_DIR, else $XDG_CONFIG_HOME/gh, else ~/.config/gh, each when
  // set and not empty; then "/hosts.yml" and one stat of it. Never reads the file.
  static AuthSource current();
  friend bool operator==(const AuthSource&, const AuthSource&) = default;
};

// The gh user found for one state of the account file; no author when gh
// reported none.
struct Identity {
  AuthSource source;
  std::optional<std::string> author;
  Moment checkedAt = 0;
};

}  // namespace pendrel::GitHubContributions

template <>
struct std::hash<pendrel::GitHubContributions::Key> {
  std::size_t operator()(const pendrel::GitHubContributions::Key& key) const noexcept {
    std::size_t seed = 0;
    for (const std::string* text : {&key.repo, &key.author, &key.range.start, &key.range.endExclusive,
                                    &key.range.timezone}) {
      seed = seed * 1000003 ^ std::hash<std::string>()(*text);
    }
    return seed;
  }
};
