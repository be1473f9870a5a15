// Connecting and disconnecting OpenRouter and Toggl Track, and the Toggl workspace, projects and import.
#include <utility>

#include "app/model/core/command_arguments.h"
#include "app/model/core/ledger.h"
#include "app/model/core/service_connections.h"
#include "app/model/core/snapshot.h"
#include "app/model/ledger_model.h"
#include "app/model/model_tasks.h"
#include "app/platform/integration_keychain.h"
#include "app/platform/keyring_calls.h"

namespace pendrel {
namespace {

const IntegrationKeychain openRouterItem(IntegrationKeychain::Kind::openRouter);
const IntegrationKeychain togglItem(IntegrationKeychain::Kind::toggl);

std::exception_ptr refusal(std::string_view message) {
  return std::make_exception_ptr(Ledger::CommandError(std::string(message)));
}

// Runs a keyring call; its failure, if any.
template <class Call>
std::exception_ptr attempt(Call call) {
  try {
    call();
    return nullptr;
  } catch (...) {
    return std::current_exception();
  }
}

}  // namespace

void LedgerModel::syncOpenRouter(const std::string& key, Done done) {
  if (!ServiceConnections::fitsSecretInput(key)) return done(refusal(ServiceConnections::enterOpenRouterKey));
  command({"openrouter-sync", "--key-stdin"}, key, [done](const Ledger::Outcome& outcome) { done(outcome.error); });
}

void LedgerModel::fetchTogglProjects(const std::string& token, Projects done) {
  if (!ServiceConnections::fitsSecretInput(token)) {
    return done(std::nullopt, refusal(ServiceConnections::enterTogglToken));
  }
  command({"toggl", "projects"}, token, [done](const Ledger::Outcome& outcome) {
    if (outcome.error) return done(std::nullopt, outcome.error);
    std::vector<TogglProject> projects;
    if (auto failure = attempt([&] { projects = ServiceConnections::readTogglProjects(outcome.output); })) {
      return done(std::nullopt, failure);
    }
    done(std::move(projects), nullptr);
  });
}

void LedgerModel::togglKey(Secret done) {
  if (togglSessionKey_) return done(togglSessionKey_, nullptr);
  using Token = std::optional<std::string>;
  ModelTasks::whenFinishedWithin<Token>(
      togglItem.loadInBackground(), this, KeyringCalls::wait(),
      [this, done](std::optional<Token> loaded, std::exception_ptr failure) {
        if (!loaded && !failure) failure = togglItem.notAnswered();
        if (failure) {
          setTogglKeychainMessage(Ledger::failureDescription(failure));
          return done(std::nullopt, failure);
        }
        if (*loaded) {
          togglSessionKey_ = *loaded;
          setTogglKeychainMessage(std::nullopt);
          return done(togglSessionKey_, nullptr);
        }
        setTogglConnected(false);
        setTogglProjects(std::nullopt);
        setTogglKeychainMessage(std::string(ServiceConnections::connectTogglFirst));
        done(std::nullopt, refusal(ServiceConnections::connectTogglFirst));
      },
      [this](std::optional<Token> loaded, std::exception_ptr) {
        // A token that comes late serves the next action, which need not ask the keyring again.
        if (!loaded || !*loaded) return;
        togglSessionKey_ = *loaded;
        setTogglKeychainMessage(std::nullopt);
      });
}

void LedgerModel::setOpenRouterKey(std::optional<std::string> key) {
  if (!key) {
    perform("Disconnecting OpenRouter\u2026", [this](Done done) {
      if (auto failure = attempt([] { openRouterItem.remove(); })) return done(failure);
      setOpenRouterConnected(false);
      command({"openrouter-sync", "--clear"}, std::nullopt, [this, done](const Ledger::Outcome& cleared) {
        if (cleared.error) return done(cleared.error);
        usage_->clear(AIProvider::openrouter, this, [this, done](std::exception_ptr failure) {
          if (failure) return updateAfterFailure(failure, true, done);
          setProviderUsageMessage(AIProvider::openrouter, std::nullopt);
          setNotice("OpenRouter account disconnected");
          setOpenRouterMessage(std::nullopt);
          update(done);
        });
      });
    });
    return;
  }
  perform("Connecting OpenRouter\u2026", [this, key = std::move(*key)](Done done) {
    syncOpenRouter(key, [this, key, done](std::exception_ptr synced) {
      if (synced) return done(synced);
      // The sync stored the account's usage: what is shown must follow it even when the key cannot be kept.
      if (auto failure = attempt([&] { openRouterItem.save(key); })) return updateAfterFailure(failure, true, done);
      setOpenRouterConnected(true);
      auto connected = [this, done] {
        setNotice("OpenRouter account connected");
        setOpenRouterMessage(std::nullopt);
        update(done);
      };
      usage_->read(AIProvider::openrouter, key, false, false, this, [this, done, connected](std::exception_ptr unread) {
        if (!unread) {
          setProviderUsageMessage(AIProvider::openrouter, std::nullopt);
          return connected();
        }
        // Usage that cannot be read now must not stand as if current.
        usage_->clear(AIProvider::openrouter, this, [this, done, connected, unread](std::exception_ptr failure) {
          if (failure) return updateAfterFailure(failure, true, done);
          setProviderUsageMessage(AIProvider::openrouter, Ledger::failureDescription(unread));
          connected();
        });
      });
    });
  });
}

void LedgerModel::setTogglKey(std::optional<std::string> token) {
  if (!token) {
    perform("Disconnecting Toggl Track\u2026", [this](Done done) {
      if (auto failure = attempt([] { togglItem.remove(); })) return done(failure);
      togglSessionKey_.reset();
      command({"toggl", "unlink"}, std::nullopt, [this, done](const Ledger::Outcome& unlinked) {
        if (unlinked.error) return done(unlinked.error);
        setTogglConnected(false);
        setTogglProjects(std::nullopt);
        setNotice("Toggl Track disconnected");
        setTogglKeychainMessage(std::nullopt);
        update(done);
      });
    });
    return;
  }
  perform("Connecting Toggl Track\u2026", [this, token = std::move(*token)](Done done) {
    if (!ServiceConnections::fitsSecretInput(token)) return done(refusal(ServiceConnections::enterTogglToken));
    command({"toggl", "link"}, token, [this, token, done](const Ledger::Outcome& linked) {
      if (linked.error) return done(linked.error);
      fetchTogglProjects(token, [this, token, done](std::optional<std::vector<TogglProject>> projects,
                                                    std::exception_ptr failure) {
        // The link is stored already: what is shown must follow it.
        if (failure) return updateAfterFailure(failure, true, done);
        // Kept only now that the core accepted the token twice.
        if (auto unsaved = attempt([&] { togglItem.save(token); })) return updateAfterFailure(unsaved, true, done);
        togglSessionKey_ = token;
        setTogglProjects(std::move(projects));
        setTogglConnected(true);
        setNotice("Toggl Track connected");
        setTogglKeychainMessage(std::nullopt);
        update(done);
      });
    });
  });
}

void LedgerModel::chooseTogglWorkspace(std::int64_t id) {
  perform("Switching Toggl workspace\u2026", [this, id](Done done) {
    command(CommandArguments({"toggl", "workspace"}).positional(std::to_string(id)).vector(), std::nullopt,
            [this, done](const Ledger::Outcome& chosen) {
              if (chosen.error) return done(chosen.error);
              update(done);
            });
  });
}

void LedgerModel::loadTogglProjects(std::function<void()> loaded) {
  perform("Loading Toggl Track projects\u2026", [this, loaded = std::move(loaded)](Done ended) {
    const Done done = [ended, loaded](std::exception_ptr error) {
      ended(error);
      if (loaded) loaded();
    };
    togglKey([this, done](std::optional<std::string> token, std::exception_ptr missing) {
      if (missing) return done(missing);
      fetchTogglProjects(*token, [this, token, done](std::optional<std::vector<TogglProject>> projects,
                                                     std::exception_ptr failure) {
        if (failure) return done(failure);
        if (snapshot_ && snapshot_->togglAccount) {
          setTogglProjects(std::move(projects));
          return done(nullptr);
        }
        // The ledger lost its account: link it again so the period shows it.
        command({"toggl", "link"}, *token, [this, projects, done](const Ledger::Outcome& linked) {
          if (linked.error) return done(linked.error);
          update([this, projects, done](std::exception_ptr error) {
            if (error) return done(error);
            setTogglProjects(projects);
            done(nullptr);
          });
        });
      });
    });
  });
}

void LedgerModel::importToggl(const TogglProject& project, std::string into, std::string start, std::string end) {
  std::vector<std::string> arguments = CommandArguments({"toggl", "import"})
                                           .option("--source", std::to_string(project.id))
                                           .option("--project", into)
                                           .option("--start", start)
                                           .option("--end", end)
                                           .vector();
  perform("Importing Toggl Track time\u2026", [this, arguments = std::move(arguments)](Done done) {
    togglKey([this, arguments, done](std::optional<std::string> token, std::exception_ptr missing) {
      if (missing) return done(missing);
      command(arguments, *token, [this, done](const Ledger::Outcome& imported) {
        if (imported.error) return done(imported.error);
        std::int64_t entries = 0;
        if (auto failure = attempt([&] { entries = ServiceConnections::readImportedEntries(imported.output); })) {
          return done(failure);
        }
        update([this, entries, done](std::exception_ptr error) {
          if (!error) setNotice(ServiceConnections::importedEntriesNotice(entries));
          done(error);
        });
      });
    });
  });
}

}  // namespace pendrel
