// FocusSession: continuity, crediting intervals to the earlier state, and where blocks break.
#include "app/recorder/core/focus_session.h"

#include <algorithm>
#include <utility>

#include "app/recorder/core/rule_text.h"
#include "core/tracking/record.h"

namespace pendrel {
namespace {

using std::chrono::milliseconds;
using std::chrono::nanoseconds;
using Instant = std::chrono::system_clock::time_point;

// Uptime and wall-clock steps between continuous samples differ by less than this.
constexpr nanoseconds clockAgreement = std::chrono::seconds(2);
// Intervals shorter than this are not credited: a credit of a millisecond or
// more always spans a millisecond boundary, so no written block is empty.
constexpr nanoseconds shortestCredit = milliseconds(1);
constexpr milliseconds longestBlock{Focus::maxBlockMillis};

bool sameSlack(const std::optional<SlackWorkspace>& a, const std::optional<SlackWorkspace>& b) {
  if (!a || !b) return a.has_value() == b.has_value();
  return RuleText::sameOptional(a->id, b->id) && RuleText::sameOptional(a->name, b->name);
}

bool sameBytes(const ActivityDetail& a, const ActivityDetail& b) {
  return a.title == b.title && a.address == b.address;
}

}  // namespace

std::vector<FocusBlock> FocusSession::observe(FocusObservation observation) {
  std::vector<FocusBlock> closed;
  if (!previous_) {
    previous_ = std::move(observation);
    previousPlace_.reset();
    return closed;
  }
  const FocusObservation& p = *previous_;
  const FocusObservation& o = observation;

  const nanoseconds uptimeStep = o.uptime - p.uptime;
  const nanoseconds wallStep = o.at - p.at;
  const bool continuous = uptimeStep >= nanoseconds::zero() && uptimeStep <= maxSampleGap_ &&
                          wallStep >= nanoseconds::zero() && std::chrono::abs(uptimeStep - wallStep) < clockAgreement;
  if (!continuous) {
    close(closed);
    previous_ = std::move(observation);
    previousPlace_.reset();
    return closed;
  }

  const Instant idlePoint = p.at + (idleLimit - p.idle);
  const Instant lastInput = o.at - o.idle;
  const bool activeThroughout = o.idle < idleLimit && lastInput > p.at && lastInput <= idlePoint;

  if (p.app && p.idle < idleLimit) {
    accrue(*p.app, p, p.at, activeThroughout ? o.at : std::min(idlePoint, o.at), closed);
  }

  nextPlace_.reset();
  const bool breaks = p.app != o.app || p.match != o.match || p.github != o.github ||
                      !RuleText::sameOptional(p.client, o.client) || !sameSlack(p.slack, o.slack) ||
                      !RuleText::sameOptional(p.chromeProfileID, o.chromeProfileID) || placesDiffer(o) ||
                      (o.at >= idlePoint && !activeThroughout);
  if (breaks) close(closed);

  // Back after an idle stretch in the same application: the new block starts
  // at the last input, not at the sample.
  if (p.app && o.app && *p.app == *o.app && o.idle < idleLimit && lastInput > std::max(idlePoint, p.at) &&
      lastInput < o.at) {
    accrue(*o.app, o, lastInput, o.at, closed);
  }

  if (nextPlace_) {
    previousPlace_ = std::move(nextPlace_);
  } else if (!(p.detail && o.detail && sameBytes(*p.detail, *o.detail))) {
    previousPlace_.reset();
  }
  previous_ = std::move(observation);
  return closed;
}

std::vector<FocusBlock> FocusSession::stop() {
  std::vector<FocusBlock> closed;
  previous_.reset();
  previousPlace_.reset();
  close(closed);
  return closed;
}

void FocusSession::close(std::vector<FocusBlock>& closed) {
  if (!activeBlock_) return;
  activeBlock_->closed = true;
  closed.push_back(std::move(*activeBlock_));
  activeBlock_.reset();
}

// Places are compared only when both samples carry a detail; the place of a
// detail that is byte for byte the previous one is the previous place.
bool FocusSession::placesDiffer(const FocusObservation& next) {
  const FocusObservation& p = *previous_;
  if (!p.detail || !next.detail || sameBytes(*p.detail, *next.detail)) return false;
  if (!previousPlace_) previousPlace_ = p.detail->place();
  nextPlace_ = next.detail->place();
  return !RuleText::same(*previousPlace_, *nextPlace_);
}

void FocusSession::accrue(const ForegroundApp& app, const FocusObservation& observation, Instant from, Instant to,
                          std::vector<FocusBlock>& closed) {
  if (to - from < shortestCredit) return;
  if (!activeBlock_) {
    activeBlock_ = FocusBlock{.id = newID_(),
                              .app = app,
                              .start = from,
                              .match = observation.match,
                              .github = observation.github,
                              .client = observation.client,
                              .slack = observation.slack,
                              .chromeProfileID = observation.chromeProfileID,
                              .end = to};
  }
  const auto credit = [&](Instant until) {
    if (observation.detail && until > from) activeBlock_->details[*observation.detail] += until - from;
  };
  // The ledger refuses a block longer than seven days: close it within the
  // limit (counted in written milliseconds) and go on in a new block.
  while (std::chrono::floor<milliseconds>(to) - std::chrono::floor<milliseconds>(activeBlock_->start) >
         longestBlock) {
    const Instant limit = std::chrono::floor<milliseconds>(activeBlock_->start) + longestBlock;
    const Instant cut = std::max(activeBlock_->end, limit);
    credit(cut);
    activeBlock_->end = cut;
    FocusBlock next{.id = newID_(),
                    .app = activeBlock_->app,
                    .start = cut,
                    .match = activeBlock_->match,
                    .github = activeBlock_->github,
                    .client = activeBlock_->client,
                    .slack = activeBlock_->slack,
                    .chromeProfileID = activeBlock_->chromeProfileID,
                    .end = cut};
    close(closed);
    activeBlock_ = std::move(next);
    from = std::max(from, cut);
  }
  activeBlock_->end = to;
  credit(to);
}

}  // namespace pendrel
