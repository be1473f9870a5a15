// The permissions step: its rows, the agent detection when it is made and the one-second read of window titles.
#include "app/ui/settings/welcome_permissions.h"

#include <QLabel>
#include <QLocale>
#include <QVBoxLayout>

#include "app/model/ledger_model.h"
#include "app/recorder/focus_recorder.h"
#include "app/ui/kit/core/date_texts.h"
#include "app/ui/kit/sheet_button.h"
#include "app/ui/kit/surfaces.h"
#include "app/ui/settings/core/welcome_sources.h"
#include "app/ui/settings/welcome_parts.h"
#include "core/platform/folders.h"

namespace pendrel {

namespace {

QString qText(const std::string& text) { return QString::fromStdString(text); }

SheetButton* button(const QString& title, const QString& accessible, QWidget* parent) {
  auto* made = new SheetButton(title, SheetButton::Kind::secondary, parent);
  made->setAccessibleName(accessible);
  return made;
}

}  // namespace

WelcomePermissions::WelcomePermissions(LedgerModel& model, FocusRecorder& recorder, Reveal reveal, QWidget* parent)
    : QWidget(parent), model_(model), recorder_(recorder), reveal_(std::move(reveal)) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(20);
  layout->addWidget(WelcomeParts::heading(
      QStringLiteral("Tracking and permissions"),
      QStringLiteral("Quillfen can start tracking apps right away. Set up the sources you want to use."), this));

  auto* list = new QWidget(this);
  auto* rows = new QVBoxLayout(list);
  rows->setContentsMargins(0, 0, 0, 0);
  rows->setSpacing(0);
  const auto add = [&](WelcomeRow* row) {
    if (rows->count() > 0) rows->addWidget(horizontalRule(Theme::separator, list));
    row->setContentsMargins(0, 10, 0, 10);
    rows->addWidget(row);
    return row;
  };
  titles_ = add(new WelcomeRow(QStringLiteral("Window titles"),
                               QStringLiteral("Use window titles to match time to projects."), "macwindow", list));
  websites_ = add(new WelcomeRow(QStringLiteral("Websites"),
                                 QStringLiteral("The browser extension matches tab addresses to projects."), "globe",
                                 list));
  agents_ = add(new WelcomeRow(QStringLiteral("Agent history"), QString(), "folder", list));
  gitHub_ = add(new WelcomeRow(QStringLiteral("GitHub"), QString(), "arrow.triangle.pull", list));
  layout->addWidget(list);
  layout->addStretch(1);

  installedAgents_ = WelcomeSources::installedAgents(WelcomeSources::agentCandidates());
  showAgents();
  titlesUnavailable_ = recorder_.windowTitlesUnavailable();
  showTitles();
  showWebsites();
  showGitHub();
  connect(&recorder_, &FocusRecorder::chromeSetupChanged, this, &WelcomePermissions::showWebsites);
  connect(&recorder_, &FocusRecorder::chromeExtensionReplyChanged, this, &WelcomePermissions::showWebsites);
  connect(&model_, &LedgerModel::gitHubStatusChanged, this, &WelcomePermissions::showGitHub);

  // The recorder's probe keeps its answer, so a read opens no connection to the display.
  poll_.setInterval(1000);
  connect(&poll_, &QTimer::timeout, this, &WelcomePermissions::readTitles);
  poll_.start();
}

void WelcomePermissions::readTitles() {
  std::optional<std::string> unavailable = recorder_.windowTitlesUnavailable();
  if (unavailable == titlesUnavailable_) return;
  titlesUnavailable_ = std::move(unavailable);
  showTitles();
}

void WelcomePermissions::showTitles() {
  // An X11 desktop has nothing to grant: where titles cannot be read, the row says why and offers nothing.
  if (!titlesUnavailable_) {
    titles_->setDetail(QStringLiteral("Use window titles to match time to projects."));
    titles_->setTrailing(WelcomeParts::status(QStringLiteral("Granted"), titles_));
  } else {
    titles_->setDetail(qText(*titlesUnavailable_));
    titles_->setTrailing(WelcomeParts::caption(QStringLiteral("Not available"), titles_));
  }
}

void WelcomePermissions::showWebsites() {
  switch (WelcomeSources::websites(recorder_.chromeExtensionReply().has_value(), recorder_.chromeSetup())) {
    case WelcomeSources::Websites::connected:
      websites_->setTrailing(WelcomeParts::status(QStringLiteral("Connected"), websites_));
      break;
    case WelcomeSources::Websites::showExtension: {
      auto* show = button(QStringLiteral("Show extension"), QStringLiteral("Show extension"), websites_);
      show->setToolTip(
          QStringLiteral("Open chrome://extensions, enable Developer mode, and load this folder."));
      connect(show, &SheetButton::clicked, this, [this] { reveal_(ChromeBridge::extensionFolder(homeFolder())); });
      websites_->setTrailing(show);
      break;
    }
    case WelcomeSources::Websites::optional:
      websites_->setTrailing(WelcomeParts::caption(QStringLiteral("Optional"), websites_));
      break;
  }
}

void WelcomePermissions::showAgents() {
  const std::string list = DateTexts(QLocale().name().toStdString(), TimeZone::current()).conjunctionList(installedAgents_);
  agents_->setDetail(qText(WelcomeSources::agentDetail(installedAgents_, list)));
  agents_->setTrailing(installedAgents_.empty() ? nullptr : WelcomeParts::status(QStringLiteral("Found"), agents_));
}

void WelcomePermissions::showGitHub() {
  const auto& status = model_.gitHubStatus();
  gitHub_->setDetail(qText(WelcomeSources::gitHubDetail(status)));
  if (status == GitHubStatus::connected) {
    gitHub_->setTrailing(WelcomeParts::status(QStringLiteral("Connected"), gitHub_));
    return;
  }
  auto* check = button(QStringLiteral("Check"), QStringLiteral("Check GitHub sign-in"), gitHub_);
  // The check is the model's: it runs to its end even when the step has gone.
  connect(check, &SheetButton::clicked, &model_, [model = &model_] { model->checkGitHub(); });
  gitHub_->setTrailing(check);
}

}  // namespace pendrel
