// FocusRecorder's tracking configuration: reading it, applying it, rule changes one at a time, the tracking preference.
#include <QPromise>
#include <cstdlib>
#include <memory>

#include "app/recorder/core/configuration_apply.h"
#include "app/recorder/focus_recorder.h"
#include "app/runner/ledger_runner.h"

namespace pendrel {

bool FocusRecorder::isDemo() {
  static const bool demo = [] {
    const char* value = std::getenv("QUILLFEN_DEMO");
    return value && std::string_view(value) == "1";
  }();
  return demo;
}

void FocusRecorder::config(std::vector<std::string> arguments, ConfigDone done) {
  Ledger::run(std::move(arguments), std::nullopt, std::nullopt, this,
              [done = std::move(done)](const Ledger::Outcome& outcome) {
                FocusConfig config;
                try {
                  config = FocusConfig::decode(outcome.bytes());
                } catch (...) {
                  done(std::current_exception(), {});
                  return;
                }
                done(nullptr, std::move(config));
              });
}

void FocusRecorder::apply(const FocusConfig& config) {
  auto values = ConfigurationApply::applied(config);
  setRules(std::move(values.rules));
  setAutoRules(std::move(values.autoRules));
  setAutoRulesOff(std::move(values.autoRulesOff));
  githubRoutes_ = std::move(values.githubRoutes);
  setChromeProfileClients(std::move(values.chromeProfileClients));
  publishKeepDetails(values.keepDetails);
  setSlackWorkspaceClients(std::move(values.slackWorkspaceClients));
  if (!lastChromeTab_) return;
  auto tab = ConfigurationApply::rematchTab(*lastChromeTab_, rules_, autoRules_, githubRoutes_, slackWorkspaceClients_);
  if (!(tab == *lastChromeTab_)) setLastChromeTab(std::move(tab));
}

struct FocusRecorder::RuleChange {
  std::vector<std::string> arguments;
  QPromise<void> promise;
};

QFuture<void> FocusRecorder::applyRuleChange(std::vector<std::string> words) {
  auto change = std::make_shared<RuleChange>();
  change->arguments.push_back("focus");
  change->arguments.insert(change->arguments.end(), words.begin(), words.end());
  change->promise.start();
  QFuture<void> future = change->promise.future();
  ruleChanges_.push_back(std::move(change));
  if (ruleChanges_.size() == 1) nextRuleChange();
  return future;
}

// Changes run in the order asked for; each one's failure goes only to its own caller.
void FocusRecorder::nextRuleChange() {
  if (ruleChanges_.empty()) return;
  const auto change = ruleChanges_.front();
  config(change->arguments, [this, change](std::exception_ptr error, FocusConfig config) {
    if (error) {
      change->promise.setException(error);
    } else {
      apply(config);
      if (enabled_) sample();
    }
    change->promise.finish();
    ruleChanges_.pop_front();
    nextRuleChange();
  });
}

void FocusRecorder::savePreference(bool enabled) {
  setChanging(true);
  auto update = std::make_shared<QPromise<void>>();
  update->start();
  preferenceUpdate_ = update->future();
  config({"focus", "config", "--enabled", enabled ? "on" : "off"},
         [this, update](std::exception_ptr error, const FocusConfig&) {
           if (error) {
             setError("Couldn’t start tracking. " + Ledger::failureDescription(error));
           } else {
             setError(std::nullopt);
           }
           setChanging(false);
           update->finish();
         });
}

}  // namespace pendrel
