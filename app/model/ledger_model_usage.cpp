// The usage import (agent history, agent apps, prices, OpenRouter, the other providers), the refresh actions and new links.
#include <utility>

#include "app/model/core/command_arguments.h"
#include "app/model/core/ledger.h"
#include "app/model/core/snapshot.h"
#include "app/model/core/usage_import.h"
#include "app/model/ledger_model.h"
#include "app/model/model_tasks.h"
#include "app/platform/integration_keychain.h"
#include "app/platform/keyring_calls.h"
#include "app/recorder/focus_recorder.h"

namespace pendrel {

void LedgerModel::refresh() {
  perform("Importing local agent history\u2026", [this](Done done) { importUsage(false, std::move(done)); });
}

void LedgerModel::refreshPrices() {
  perform("Refreshing OpenRouter prices\u2026", [this](Done done) {
    command({"refresh-prices"}, std::nullopt, [this, done](const Ledger::Outcome& prices) {
      if (prices.error) return done(prices.error);
      update([this, done](std::exception_ptr error) {
        if (!error) setNotice("OpenRouter prices refreshed");
        done(error);
      });
    });
  });
}

void LedgerModel::importUsage(bool useCache, Done done) {
  command({"sync", "--recent-days", "64"}, std::nullopt, [this, useCache, done](const Ledger::Outcome& sync) {
    if (sync.error) return done(sync.error);
    // Assigning agent apps is worth doing even when the output turns out unreadable.
    command({"focus", "assign-agents"}, std::nullopt, [this, useCache, done, output = sync.output](const Ledger::Outcome&) {
      UsageImport::SyncStatistics statistics;
      try {
        statistics = UsageImport::SyncStatistics::read(output);
      } catch (...) {
        return done(std::current_exception());
      }
      setSourceMessage(UsageImport::sourceMessage(statistics, FocusRecorder::isDemo()));
      auto rest = [this, useCache, done] {
        importOpenRouter([this, useCache, done](bool imported) {
          // Usage from OpenRouter is history enough.
          if (imported && sourceMessage_ == UsageImport::noHistoryFound) setSourceMessage(std::nullopt);
          importOtherProviders(0, [this, useCache, done] {
            loadSelectedPeriod(useCache, 0, nullptr, [this, done](std::exception_ptr error) {
              if (!error && !sourceMessage_) setNotice("Usage refreshed");
              done(error);
            });
          });
        });
      };
      if (!UsageImport::refreshesPrices(snapshot_ && !snapshot_->models.empty(), statistics)) return rest();
      command({"refresh-prices", "--if-stale"}, std::nullopt, [rest](const Ledger::Outcome&) { rest(); });
    });
  });
}

void LedgerModel::importOpenRouter(std::function<void(bool)> done) {
  using Key = std::optional<std::string>;
  ModelTasks::whenFinishedWithin<Key>(
      IntegrationKeychain(IntegrationKeychain::Kind::openRouter).loadInBackground(), this, KeyringCalls::wait(),
      [this, done](std::optional<Key> loaded, std::exception_ptr failure) {
        // A keyring that has not answered in time holds nothing: the import goes on without the key.
        if (!loaded && !failure) return done(false);
        useOpenRouterKey(std::move(loaded), failure, done);
      },
      [this](std::optional<Key> loaded, std::exception_ptr failure) {
        // A key that comes late is imported on its own, and the period shown with it.
        useOpenRouterKey(std::move(loaded), failure, [this](bool imported) {
          if (imported) update([](std::exception_ptr) {});
        });
      });
}

void LedgerModel::useOpenRouterKey(std::optional<std::optional<std::string>> loaded, std::exception_ptr failure,
                                   std::function<void(bool)> done) {
  if (failure) {
    setOpenRouterMessage(Ledger::failureDescription(failure));
    return done(false);
  }
  const std::optional<std::string> key = std::move(*loaded);
  setOpenRouterConnected(key.has_value());
  if (!key) return done(false);
  syncOpenRouter(*key, [this, key, done](std::exception_ptr error) {
    if (error) {
      setOpenRouterMessage(Ledger::failureDescription(error));
      return done(false);
    }
    setOpenRouterMessage(std::nullopt);
    importProviderUsage(AIProvider::openrouter, key, [done] { done(true); });
  });
}

void LedgerModel::importOtherProviders(std::size_t next, std::function<void()> done) {
  while (next < allProviders.size() && allProviders[next] == AIProvider::openrouter) ++next;
  if (next == allProviders.size()) return done();
  importProviderUsage(allProviders[next], std::nullopt,
                      [this, next, done] { importOtherProviders(next + 1, std::move(done)); });
}

void LedgerModel::importProviderUsage(AIProvider provider, std::optional<std::string> credential,
                                      std::function<void()> done) {
  usage_->read(provider, std::move(credential), false, false, this,
               [this, provider, done](std::exception_ptr failure) {
                 setProviderUsageMessage(provider,
                                         failure ? std::optional(Ledger::failureDescription(failure)) : std::nullopt);
                 done();
               });
}

void LedgerModel::setProviderUsageMessage(AIProvider provider, std::optional<std::string> message) {
  ProviderMessages messages = providerUsageMessages_;
  if (message) {
    messages[provider] = std::move(*message);
  } else {
    messages.erase(provider);
  }
  setProviderUsageMessages(std::move(messages));
}

void LedgerModel::loadNewLinks() {
  if (!snapshot_) return;
  std::vector<std::string> names;
  for (const Project& project : snapshot_->projects) {
    if (project.githubRepo && !project.githubRefreshedAt) names.push_back(project.name);
  }
  if (!names.empty()) refreshLinks(std::move(names), 0, false);
}

void LedgerModel::refreshLinks(std::vector<std::string> names, std::size_t next, bool refreshed) {
  if (next == names.size()) {
    if (refreshed) update([](std::exception_ptr) {});
    return;
  }
  std::vector<std::string> arguments = CommandArguments({"github", "refresh"}).positional(names[next]).vector();
  command(std::move(arguments), std::nullopt,
          [this, names = std::move(names), next, refreshed](const Ledger::Outcome& outcome) mutable {
            refreshLinks(std::move(names), next + 1, refreshed || !outcome.error);
          });
}

}  // namespace pendrel
