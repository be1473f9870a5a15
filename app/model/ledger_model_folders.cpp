// Adding and removing a project's folders: the folder commands in order, the snapshot rebuilt, the notice.
#include <utility>

#include "app/model/core/snapshot.h"
#include "app/model/ledger_model.h"
#include "app/navigation/project_folders.h"

namespace pendrel {

void LedgerModel::addFolders(const Project& project, std::vector<std::string> folders) {
  // A dropped action still leaves the new links to load.
  if (busy_) return loadNewLinks();
  perform("Adding folders\u2026", [this, project, folders = std::move(folders)](Done done) {
    const auto finished = [this, done](std::exception_ptr error) {
      done(error);
      loadNewLinks();
    };
    mapFolders(project.name, folders, 0, [this, project, count = folders.size(), finished](std::exception_ptr error,
                                                                                          std::size_t mapped) {
      if (error) return updateAfterFailure(error, mapped > 0, finished);
      command(ProjectFolders::autolinkCommand(project.name), std::nullopt, [this, project, count, finished](const Ledger::Outcome&) {
        // An autolink failure leaves the folders mapped and the add a success.
        update([this, project, count, finished](std::exception_ptr failure) {
          if (!failure && snapshot_) setNotice(ProjectFolders::addedNotice(count, project, snapshot_->projects));
          finished(failure);
        });
      });
    });
  });
}

void LedgerModel::mapFolders(std::string project, std::vector<std::string> folders, std::size_t next,
                             std::function<void(std::exception_ptr, std::size_t)> done) {
  if (next == folders.size()) return done(nullptr, next);
  std::vector<std::string> arguments = ProjectFolders::mapCommand(project, folders[next]);
  command(std::move(arguments), std::nullopt,
          [this, project = std::move(project), folders = std::move(folders), next, done](const Ledger::Outcome& outcome) mutable {
            if (outcome.error) return done(outcome.error, next);
            mapFolders(std::move(project), std::move(folders), next + 1, std::move(done));
          });
}

void LedgerModel::removeFolder(const Project& project, std::string folder) {
  perform("Removing folder\u2026", [this, arguments = ProjectFolders::unmapCommand(project.name, folder)](Done done) {
    command(arguments, std::nullopt, [this, done](const Ledger::Outcome& outcome) {
      if (outcome.error) return done(outcome.error);
      update([this, done](std::exception_ptr error) {
        if (!error) setNotice("Folder removed");
        done(error);
      });
    });
  });
}

}  // namespace pendrel
