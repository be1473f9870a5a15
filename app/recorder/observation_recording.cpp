// FocusRecorder's recording of a sample: completing it, the activity session, checkpoints and the status.
#include "app/recorder/focus_recorder.h"

namespace pendrel {

void FocusRecorder::record(FocusObservation observation, const std::optional<FrontmostApplication>& front,
                           const ObservationCompletion::BrowserView& browser) {
  const ObservationCompletion::Settings settings{.keepDetails = keepDetails_,
                                                 .rules = rules_,
                                                 .autoRules = autoRules_,
                                                 .codexThreadProjects = codexThreadProjects_,
                                                 .githubRoutes = githubRoutes_,
                                                 .chromeProfileClients = chromeProfileClients_,
                                                 .slackWorkspaceClients = slackWorkspaceClients_,
                                                 .titlesReadable = desktop_->authorized()};
  auto completed = ObservationCompletion::complete(
      std::move(observation), browser, settings,
      [&] { return front ? desktop_->focusedTitle(*front) : std::nullopt; },
      [this](const FocusRule::Sample& sample, const std::optional<FocusRule>& githubMatch, bool automatic) {
        return resolveLive(sample, githubMatch, automatic);
      });

  if (completed.slackContext && completed.slackContext != lastSlackContext_) setLastSlackContext(completed.slackContext);
  if (completed.tab && !(lastChromeTab_ && *lastChromeTab_ == *completed.tab)) setLastChromeTab(completed.tab);

  const auto uptime = completed.observation.uptime;
  const auto shown = ObservationCompletion::status(completed.observation);
  queue(session_.observe(std::move(completed.observation)));
  checkpoint(uptime);

  Status next;
  switch (shown.kind) {
    case ObservationCompletion::SampleStatus::Kind::idle:
      next = {Status::Kind::idle, {}};
      break;
    case ObservationCompletion::SampleStatus::Kind::recording:
      next = Status::recording(shown.application);
      break;
    case ObservationCompletion::SampleStatus::Kind::waiting:
      next = {Status::Kind::waiting, {}};
      break;
  }
  if (!(status_ == next)) setStatus(std::move(next));
}

void FocusRecorder::checkpoint(std::chrono::nanoseconds uptime) {
  const auto& open = session_.activeBlock();
  if (!open || !ObservationCompletion::checkpointDue(uptime, lastCheckpoint_)) return;
  queue({*open});
  lastCheckpoint_ = uptime;
}

FocusRule::Resolution FocusRecorder::resolveLive(const FocusRule::Sample& sample,
                                                 const std::optional<FocusRule>& githubMatch, bool automatic) {
  // The matchers hold what they worked out from the rules; a new rule set
  // makes them stale, and they are prepared again when next needed.
  if (!watchingRules_) {
    const auto stale = [this] {
      liveMatcher_.reset();
      savedRulesMatcher_.reset();
    };
    connect(this, &FocusRecorder::rulesChanged, this, stale);
    connect(this, &FocusRecorder::autoRulesChanged, this, stale);
    watchingRules_ = true;
  }
  auto& matcher = automatic ? liveMatcher_ : savedRulesMatcher_;
  if (!matcher) matcher.emplace(rules_, automatic ? autoRules_ : std::vector<FocusRule>{});
  return matcher->resolve(sample, githubMatch);
}

}  // namespace pendrel
