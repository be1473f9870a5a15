// Connecting, refreshing and disconnecting the AI providers, and routing their API keys to projects.
#include <utility>

#include "app/model/ledger_model.h"

namespace pendrel {
namespace {

std::string nameOf(AIProvider provider) { return std::string(name(provider)); }

}  // namespace

void LedgerModel::setProviderCredential(AIProvider provider, std::optional<std::string> credential) {
  const bool connecting = credential.has_value();
  const std::string status = (connecting ? "Connecting " : "Disconnecting ") + nameOf(provider) + "\u2026";
  perform(status, [this, provider, credential = std::move(credential), connecting](Done done) {
    auto stored = [this, provider, connecting, done](std::exception_ptr failure) {
      if (failure) return done(failure);
      setProviderUsageMessage(provider, std::nullopt);
      update([this, provider, connecting, done](std::exception_ptr error) {
        if (!error) setNotice(nameOf(provider) + (connecting ? " connected" : " disconnected"));
        done(error);
      });
    };
    if (connecting) {
      usage_->read(provider, credential, true, false, this, std::move(stored));
    } else {
      usage_->clear(provider, this, std::move(stored));
    }
  });
}

void LedgerModel::refreshProviderUsage(AIProvider provider) {
  perform("Refreshing " + nameOf(provider) + " usage\u2026", [this, provider](Done done) {
    usage_->read(provider, std::nullopt, false, true, this, [this, provider, done](std::exception_ptr failure) {
      if (failure) return done(failure);
      setProviderUsageMessage(provider, std::nullopt);
      update([this, provider, done](std::exception_ptr error) {
        if (!error) setNotice(nameOf(provider) + " usage refreshed");
        done(error);
      });
    });
  });
}

void LedgerModel::assignProviderKey(AIProvider provider, std::string keyID, std::optional<std::string> project,
                                    std::optional<std::string> alias) {
  perform("Saving API key assignment\u2026", [this, provider, keyID = std::move(keyID), project = std::move(project),
                                              alias = std::move(alias)](Done done) {
    usage_->assign(provider, keyID, project, alias, this, [this, provider, project, done](std::exception_ptr failure) {
      if (failure) return done(failure);
      auto shown = [this, project, done] {
        update([this, project, done](std::exception_ptr error) {
          if (!error) setNotice(project ? "API key assigned to " + *project : "API key unassigned");
          done(error);
        });
      };
      // OpenRouter reads the activity of routed keys only: a newly routed key has none cached yet.
      if (provider == AIProvider::openrouter && project) return importProviderUsage(provider, std::nullopt, shown);
      shown();
    });
  });
}

}  // namespace pendrel
