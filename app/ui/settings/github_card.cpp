// The GitHub card's content by sign-in state.
#include "app/ui/settings/github_card.h"

#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>

#include "app/model/core/snapshot.h"
#include "app/model/ledger_model.h"
#include "app/ui/kit/busy_indicator.h"
#include "app/ui/kit/sheet_button.h"
#include "app/ui/settings/command_button.h"
#include "app/ui/settings/core/integration_github.h"

namespace pendrel {

namespace {

std::int64_t linkedProjects(const LedgerModel& model) {
  if (!model.snapshot()) return 0;
  const auto& projects = model.snapshot()->projects;
  return std::count_if(projects.begin(), projects.end(), [](const Project& project) { return project.githubRepo; });
}

}  // namespace

GitHubCard::GitHubCard(LedgerModel& model, QWidget* parent)
    : RebuiltIntegrationCard(GitHubCardValues::card(std::nullopt, std::nullopt), parent), model_(model) {
  setObjectName("github-card");
  for (const auto signal :
       {&LedgerModel::gitHubStatusChanged, &LedgerModel::gitHubLoginChanged, &LedgerModel::snapshotChanged}) {
    connect(&model_, signal, this, &GitHubCard::redraw);
  }
  redraw();
}

void GitHubCard::check() { model_.checkGitHub(this); }

void GitHubCard::redraw() {
  const auto& status = model_.gitHubStatus();
  refresh(GitHubCardValues::card(status, model_.gitHubLogin()), [&](QVBoxLayout* rows) {
    QWidget* body = rows->parentWidget();
    const GitHubCardValues::Content content = GitHubCardValues::content(status, linkedProjects(model_));
    const auto checkAgain = [&](bool primary) {
      auto* button = integrationButton(QStringLiteral("Check again"), primary, body);
      connect(button, &SheetButton::clicked, this, &GitHubCard::check);
      return button;
    };
    switch (content.kind) {
      case GitHubCardValues::Content::Kind::checking:
        rows->addWidget(busyRow(QString::fromUtf8(GitHubCardValues::checkingText), body));
        return;
      case GitHubCardValues::Content::Kind::connected:
        rows->addWidget(integrationNote(QString::fromStdString(content.repositories), TextStyle::callout, body));
        rows->addLayout(trailingButtons({checkAgain(false)}));
        return;
      case GitHubCardValues::Content::Kind::steps:
        for (std::size_t index = 0; index < content.steps.size(); ++index) {
          const GitHubCardValues::Step& step = content.steps[index];
          QWidget* action = nullptr;
          if (step.command) {
            action = new CommandButton(QString::fromStdString(*step.command), body);
          } else if (index + 1 == content.steps.size()) {
            action = checkAgain(true);
          }
          rows->addWidget(new IntegrationStep(static_cast<long long>(index + 1), QString::fromStdString(step.text),
                                              step.done, action, body));
        }
        if (content.note) rows->addWidget(integrationNote(QString::fromStdString(*content.note), TextStyle::callout, body));
        return;
    }
  });
}

}  // namespace pendrel
