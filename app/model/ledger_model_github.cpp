// The GitHub client's sign-in state, and linking, refreshing or unlinking a project's repository.
#include <QPointer>

#include <utility>

#include "app/model/core/activity_records.h"
#include "app/model/core/command_arguments.h"
#include "app/model/core/service_connections.h"
#include "app/model/ledger_model.h"
#include "app/model/model_tasks.h"
#include "app/recorder/focus_recorder.h"

namespace pendrel {

void LedgerModel::checkGitHub(const QObject* caller) {
  const bool asked = caller != nullptr;
  command({"github", "status"}, std::nullopt,
          [this, asked, caller = QPointer<const QObject>(caller)](const Ledger::Outcome& outcome) {
            if (asked && !caller) return;
            // The last login stays when the client cannot be asked.
            if (outcome.error) return setGitHubStatus(GitHubStatus::unavailable);
            ServiceConnections::GitHubSignIn signIn;
            try {
              signIn = ServiceConnections::readGitHubStatus(outcome.output);
            } catch (const std::exception&) {
              return setGitHubStatus(GitHubStatus::unavailable);
            }
            setGitHubStatus(signIn.status);
            setGitHubLogin(std::move(signIn.login));
          });
}

void LedgerModel::updateRepository(const Project& project, std::optional<std::string> repo, FocusRecorder& recorder) {
  const bool linking = repo.has_value();
  std::vector<std::string> arguments =
      linking ? CommandArguments({"github", "refresh"}).option("--repo", *repo).positional(project.name).vector()
              : CommandArguments({"github", "unlink"}).positional(project.name).vector();
  perform(linking ? "Loading GitHub pull requests\u2026" : "Unlinking GitHub repository\u2026",
          [this, arguments = std::move(arguments), linking, &recorder](Done done) {
            command(arguments, std::nullopt, [this, linking, &recorder, done](const Ledger::Outcome& changed) {
              if (changed.error) return done(changed.error);
              // Rules built from repositories follow the link.
              ModelTasks::whenFinished(recorder.applyRuleChange({"config"}), this,
                                       [this, linking, done](std::exception_ptr failure) {
                                         if (failure) return updateAfterFailure(failure, true, done);
                                         update([this, linking, done](std::exception_ptr error) {
                                           if (!error) setNotice(linking ? "Pull requests refreshed" : "Repository unlinked");
                                           done(error);
                                         });
                                       });
            });
          });
}

}  // namespace pendrel
