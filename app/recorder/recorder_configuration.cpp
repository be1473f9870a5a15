// FocusRecorder's tracking configuration: reading it from the ledger and applying it.
#include <QPromise>
#include <memory>

#include "app/recorder/core/configuration_apply.h"
#include "app/recorder/focus_recorder.h"
#include "app/runner/ledger_runner.h"

namespace pendrel {

QFuture<FocusConfig> FocusRecorder::config(std::vector<std::string> arguments) {
  auto promise = std::make_shared<QPromise<FocusConfig>>();
  promise->start();
  Ledger::run(std::move(arguments), std::nullopt, std::nullopt, this, [promise](const Ledger::Outcome& outcome) {
    try {
      promise->addResult(FocusConfig::decode(outcome.bytes()));
    } catch (...) {
      promise->setException(std::current_exception());
    }
    promise->finish();
  });
  return promise->future();
}

void FocusRecorder::apply(const FocusConfig& config) {
  setRules(config.rules);
  setAutoRules(config.autoRules.value_or(std::vector<FocusRule>{}));
  const auto off = config.autoRulesOff.value_or(std::vector<std::string>{});
  setAutoRulesOff(std::set<std::string>(off.begin(), off.end()));
  githubRoutes_ = config.githubRoutes;
  setChromeProfileClients(config.chromeProfileClients.value_or(std::map<std::string, std::string>{}));
  setKeepDetails(config.keepDetails.value_or(false));
  setSlackWorkspaceClients(config.slackWorkspaceClients.value_or(std::vector<SlackWorkspaceClient>{}));
  if (!lastChromeTab_) return;
  auto tab = ConfigurationApply::rematchTab(*lastChromeTab_, rules_, autoRules_, githubRoutes_, slackWorkspaceClients_);
  if (!(tab == *lastChromeTab_)) setLastChromeTab(std::move(tab));
}

}  // namespace pendrel
