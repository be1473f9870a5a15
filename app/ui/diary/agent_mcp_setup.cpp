// The "Connect an agent" sheet: the client picker, the access choice and each client's steps.
#include "app/ui/diary/agent_mcp_setup.h"

#include <QLabel>
#include <QSettings>
#include <QVBoxLayout>

#include "app/platform/url_opener.h"
#include "app/ui/diary/core/bundled_cli.h"
#include "app/ui/diary/setup_parts.h"
#include "app/ui/diary/setup_step_view.h"
#include "app/ui/kit/layout_clearing.h"
#include "app/ui/kit/sheet_button.h"
#include "app/ui/kit/sheet_controls.h"
#include "app/ui/kit/sheet_mode_picker.h"
#include "app/ui/kit/sheet_step.h"

namespace pendrel {

namespace {

QString qText(std::string_view text) { return QString::fromUtf8(text.data(), qsizetype(text.size())); }

QString settingsKey() { return qText(AgentSetupClients::settingsKey); }

QList<SheetModeOption> clientOptions() {
  QList<SheetModeOption> options;
  for (const AgentSetupClient client : AgentSetupClients::allCases) {
    options.push_back({qText(AgentSetupClients::rawValue(client)), qText(AgentSetupClients::title(client)),
                       qText(AgentSetupClients::detail(client)), std::string(AgentSetupClients::icon(client))});
  }
  return options;
}

}  // namespace

std::string AgentMCPSetup::defaultCLI() { return BundledCLI::besideRunningProgram(); }

AgentMCPSetup::AgentMCPSetup(std::string database, std::string cli, QWidget* parent)
    : SheetFrame(SheetHeading{qText(AgentSetupTexts::title), std::nullopt, {}, qText(AgentSetupTexts::subtitle)},
                 QStringLiteral("Done"), parent, 580),
      database_(std::move(database)),
      cli_(std::move(cli)),
      client_(AgentSetupClients::parse(QSettings().value(settingsKey()).toString().toStdString())) {
  setObjectName("agent-setup");
  picker_ = new SheetModePicker(clientOptions(), qText(AgentSetupClients::rawValue(client_)));
  picker_->setObjectName("agent-client");
  connect(picker_, &SheetModePicker::selectionChanged, this, [this](const QVariant& value) {
    setClient(AgentSetupClients::parse(value.toString().toStdString()));
  });
  addContent(picker_);
  auto* holder = new QWidget;
  holder_ = new QVBoxLayout(holder);
  holder_->setContentsMargins(0, 0, 0, 0);
  addContent(holder);
  documentation_ = new SheetButton(QString(), SheetButton::Kind::link, this);
  documentation_->setObjectName("agent-documentation");
  connect(documentation_, &SheetButton::clicked, this,
          [this] { UrlOpener::open(AgentSetupClients::documentation(client_)); });
  setLeading(documentation_);
  connect(this, &SheetFrame::submit, this, &QDialog::accept);
  rebuild();
}

void AgentMCPSetup::setClient(AgentSetupClient client) {
  client_ = client;
  QSettings().setValue(settingsKey(), qText(AgentSetupClients::rawValue(client)));
  picker_->setSelection(qText(AgentSetupClients::rawValue(client)));
  rebuild();
}

void AgentMCPSetup::setAllowSetup(bool allowSetup) {
  allowSetup_ = allowSetup;
  rebuild();
}

void AgentMCPSetup::rebuild() {
  documentation_->setText(qText(AgentSetupTexts::documentationLink(client_)));
  dropLater(content_);
  content_ = new QWidget;
  content_->setObjectName("agent-steps");
  auto* column = new QVBoxLayout(content_);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(16);
  holder_->addWidget(content_);
  const auto command = AgentSetupTexts::command(BundledCLI::executable(cli_), database_, allowSetup_);
  if (!command) {
    column->addWidget(mutedText(qText(AgentSetupTexts::missingTool), 13, content_));
    return;
  }
  column->addWidget(new SetupDivider(content_));
  column->addWidget(stepsHeading(content_));
  auto* steps = new QVBoxLayout;
  steps->setSpacing(0);
  auto* access = new SheetSegments({{false, qText(AgentSetupTexts::readOnly)}, {true, qText(AgentSetupTexts::readAndSetUp)}},
                                   allowSetup_);
  access->setObjectName("agent-access");
  connect(access, &SheetSegments::selectionChanged, this, [this](const QVariant& value) { setAllowSetup(value.toBool()); });
  steps->addWidget(setupStep(1, AgentSetupTexts::access(allowSetup_), false, access));
  const auto rest = AgentSetupTexts::steps(client_, *command);
  for (std::size_t i = 0; i < rest.size(); ++i) {
    steps->addWidget(setupStep(int(i) + 2, rest[i], i + 1 == rest.size()));
  }
  column->addLayout(steps);
}

}  // namespace pendrel
