// The diary set-up form's controls and the three modes' steps, drawn from the sheet's state.
#include "app/ui/diary/diary_setup_form.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPainter>
#include <QPlainTextEdit>
#include <QUrl>
#include <QVBoxLayout>

#include "app/ui/diary/core/diary_connection_steps.h"
#include "app/ui/diary/core/diary_setup_steps.h"
#include "app/ui/diary/diary_setup_sheet.h"
#include "app/ui/diary/setup_parts.h"
#include "app/ui/diary/setup_step_view.h"
#include "app/ui/kit/busy_indicator.h"
#include "app/ui/kit/layout_clearing.h"
#include "app/ui/kit/sheet_button.h"
#include "app/ui/kit/sheet_controls.h"
#include "app/ui/kit/sheet_field.h"
#include "app/ui/kit/sheet_label.h"
#include "app/ui/kit/sheet_menu.h"
#include "app/ui/kit/sheet_message.h"
#include "app/ui/kit/sheet_mode_picker.h"
#include "app/ui/kit/sheet_step.h"
#include "app/ui/kit/sheet_theme.h"
#include "app/ui/kit/symbols.h"
#include "app/ui/kit/text_styles.h"
#include "app/ui/kit/themed_label.h"
#include "core/engine/base/text.h"
#include "core/engine/base/values.h"
#include "core/platform/folders.h"

namespace pendrel {

namespace {

QString qText(std::string_view text) { return QString::fromUtf8(text.data(), qsizetype(text.size())); }
std::string text(const QString& text) { return text.toStdString(); }

QWidget* column(int spacing, QWidget* parent = nullptr) {
  auto* widget = new QWidget(parent);
  auto* layout = new QVBoxLayout(widget);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(spacing);
  return widget;
}

QHBoxLayout* row(int spacing) {
  auto* layout = new QHBoxLayout;
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(spacing);
  return layout;
}

QLabel* symbolLabel(QWidget* parent) {
  auto* label = new QLabel(parent);
  label->setFixedSize(14, 14);
  return label;
}

void showSymbol(QLabel* label, std::string_view name, const QColor& color) {
  label->setPixmap(Symbols::pixmap(name, color, 14, label->devicePixelRatioF()));
}

// Keeps a field's text as the sheet has it without moving the caret of one being typed in.
void sync(SheetTextField* field, const std::string& value) {
  if (field->text() != qText(value)) field->setText(qText(value));
}

QList<SheetChoice> agentChoices() {
  QList<SheetChoice> choices;
  for (const DiaryAgent agent : DiaryAgents::allCases) {
    choices.push_back({qText(DiaryAgents::rawValue(agent)), qText(DiaryAgents::title(agent))});
  }
  return choices;
}

DiaryAgent agentOf(const QVariant& value) { return DiaryAgents::parse(text(value.toString())).value_or(DiaryAgent::codex); }

// The brief's editor on the field colour in a rounded box with a thin border.
class BriefBox : public QWidget {
 public:
  explicit BriefBox(QWidget* parent) : QWidget(parent) { setFixedHeight(130); }

 protected:
  void paintEvent(QPaintEvent*) override {
    paintSheetBox(this, SheetTheme::field.current(), 10, SheetTheme::border.current());
  }
};

}  // namespace

DiarySetupForm::DiarySetupForm(DiarySetupSheet& sheet, QWidget* parent)
    : QWidget(parent), sheet_(sheet), dates_(QLocale().name().toStdString(), TimeZone::utc()) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(16);

  QList<SheetModeOption> options;
  for (const DiarySetupMode mode : DiarySetupModes::allCases) {
    options.push_back({int(mode), qText(DiarySetupModes::title(mode)), qText(DiarySetupModes::detail(mode)),
                       std::string(DiarySetupModes::icon(mode))});
  }
  modes_ = new SheetModePicker(options, int(sheet_.mode()), this);
  modes_->setObjectName("diary-mode");
  connect(modes_, &SheetModePicker::selectionChanged, this,
          [this](const QVariant& value) { sheet_.setMode(DiarySetupMode(value.toInt())); });
  layout->addWidget(modes_);

  if (sheet_.projects().size() >= 2) {
    SheetMenuGroup items;
    for (const Project& project : sheet_.projects()) items.push_back({qText(project.name), qText(project.name)});
    projectMenu_ = new SheetMenu({items}, qText(sheet_.project()));
    projectMenu_->setObjectName("diary-project");
    connect(projectMenu_, &SheetMenu::selectionChanged, this,
            [this](const QVariant& value) { sheet_.setProject(text(value.toString())); });
    layout->addWidget(new SheetField(QStringLiteral("Project"), std::nullopt, projectMenu_, this));
  }
  layout->addWidget(briefField());
  layout->addWidget(new SetupDivider(this));
  layout->addWidget(stepsHeading(this));

  auto* steps = column(0, this);
  promptPage_ = promptPage();
  scheduledPage_ = scheduledPage();
  connectionPage_ = column(0);
  connectionHolder_ = static_cast<QVBoxLayout*>(connectionPage_->layout());
  for (QWidget* page : {promptPage_, scheduledPage_, connectionPage_}) steps->layout()->addWidget(page);
  layout->addWidget(steps);

  error_ = new SheetMessage(this);
  layout->addWidget(error_);
}

QWidget* DiarySetupForm::briefField() {
  auto* content = column(8);
  briefBox_ = new BriefBox(content);
  auto* inset = new QVBoxLayout(briefBox_);
  inset->setContentsMargins(8, 8, 8, 8);
  briefEditor_ = new QPlainTextEdit(briefBox_);
  briefEditor_->setObjectName("diary-brief");
  briefEditor_->setAccessibleName(QStringLiteral("Diary brief"));
  briefEditor_->setFont(systemFont(13));
  briefEditor_->setFrameShape(QFrame::NoFrame);
  briefEditor_->viewport()->setAutoFillBackground(false);
  briefEditor_->setStyleSheet(QStringLiteral("QPlainTextEdit { background: transparent; }"));
  connect(briefEditor_, &QPlainTextEdit::textChanged, this, [this] { sheet_.setBrief(text(briefEditor_->toPlainText())); });
  inset->addWidget(briefEditor_);
  content->layout()->addWidget(briefBox_);

  auto* line = row(8);
  briefLabel_ = new ThemedLabel(QString(), TextStyle::body, Theme::text, std::nullopt, content);
  briefLabel_->setFont(systemFont(13));
  line->addWidget(briefLabel_);
  briefSummary_ = new ElidedLabel(QString(), Qt::ElideRight, 1, content);
  briefSummary_->setFont(systemFont(12));
  briefSummary_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  line->addWidget(briefSummary_, 1);
  // While editing the summary is hidden and this keeps the buttons at the end.
  line->addStretch(0);
  restoreBrief_ = new SheetButton(QStringLiteral("Restore default"), SheetButton::Kind::link, content);
  restoreBrief_->setObjectName("diary-restore-brief");
  connect(restoreBrief_, &SheetButton::clicked, this, [this] { sheet_.setBrief(std::string(DiaryRoutine::briefTemplate)); });
  line->addWidget(restoreBrief_);
  briefToggle_ = new SheetButton(QString(), SheetButton::Kind::link, content);
  briefToggle_->setObjectName("diary-edit-brief");
  connect(briefToggle_, &SheetButton::clicked, this, [this] { sheet_.setEditsBrief(!sheet_.editsBrief()); });
  line->addWidget(briefToggle_);
  static_cast<QVBoxLayout*>(content->layout())->addLayout(line);
  return new SheetField(QStringLiteral("Brief"), QStringLiteral("what to read and how to write"), content, this);
}

QWidget* DiarySetupForm::promptPage() {
  auto* page = column(0);
  const auto steps = DiarySetupSteps::promptSteps(sheet_.cutoff());
  auto* holder = column(0);
  copyPrompt_ = new SheetButton(QString(), SheetButton::Kind::primary, holder);
  copyPrompt_->setObjectName("diary-copy-prompt");
  connect(copyPrompt_, &SheetButton::clicked, this, [this] { sheet_.copyPrompt(); });
  holder->layout()->addWidget(copyPrompt_);
  holder->layout()->setAlignment(copyPrompt_, Qt::AlignLeft);
  page->layout()->addWidget(setupStep(1, steps[0], false, holder));
  page->layout()->addWidget(setupStep(2, steps[1], false));
  promptDaily_ = setupStep(3, steps[2], true);
  page->layout()->addWidget(promptDaily_);
  return page;
}

QWidget* DiarySetupForm::scheduledPage() {
  auto* page = column(0);
  const auto steps = DiarySetupSteps::scheduledSteps(sheet_.routine().agent);
  agentStep_ = setupStep(1, steps[0], false, agentRow());
  page->layout()->addWidget(agentStep_);
  page->layout()->addWidget(setupStep(2, steps[1], false, whenContent()));
  page->layout()->addWidget(setupStep(3, steps[2], true, whereContent()));
  return page;
}

QWidget* DiarySetupForm::agentRow() {
  auto* content = column(8);
  scheduledAgent_ = new SheetSegments(agentChoices(), qText(DiaryAgents::rawValue(sheet_.routine().agent)), content);
  scheduledAgent_->setObjectName("diary-agent");
  connect(scheduledAgent_, &SheetSegments::selectionChanged, this, [this](const QVariant& value) { sheet_.setAgent(agentOf(value)); });
  content->layout()->addWidget(scheduledAgent_);
  auto* line = row(6);
  agentSpinner_ = new BusyIndicator(content);
  agentSymbol_ = symbolLabel(content);
  agentText_ = new ElidedLabel(QString(), Qt::ElideMiddle, 1, content);
  agentText_->setObjectName("diary-agent-line");
  agentText_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  locateButton_ = new SheetButton(QStringLiteral("Locate\u2026"), SheetButton::Kind::link, content);
  locateButton_->setObjectName("diary-locate");
  connect(locateButton_, &SheetButton::clicked, this, [this] { sheet_.chooseExecutable(); });
  line->addWidget(agentSpinner_);
  line->addWidget(agentSymbol_);
  line->addWidget(agentText_, 1);
  line->addWidget(locateButton_);
  static_cast<QVBoxLayout*>(content->layout())->addLayout(line);
  return content;
}

QWidget* DiarySetupForm::whenContent() {
  auto* content = column(8);
  when_ = new SheetSegments({{false, QStringLiteral("When the workday ends")}, {true, QStringLiteral("At a set time")}},
                            sheet_.setTime(), content);
  when_->setObjectName("diary-when");
  connect(when_, &SheetSegments::selectionChanged, this, [this](const QVariant& value) { sheet_.setSetTime(value.toBool()); });
  content->layout()->addWidget(when_);

  auto* line = row(8);
  runAt_ = new SheetTextField(QStringLiteral("08:00"), qText(sheet_.runAt()), {.mono = true}, content);
  runAt_->setObjectName("diary-run-at");
  runAt_->setFixedWidth(90);
  connect(runAt_, &SheetTextField::textChanged, this, [this](const QString& value) { sheet_.setRunAt(text(value)); });
  line->addWidget(runAt_);
  summary_ = mutedText(QString(), 12, content);
  summary_->setObjectName("diary-schedule-summary");
  line->addWidget(summary_, 1);
  workdayToggle_ = new SheetButton(QString(), SheetButton::Kind::link, content);
  workdayToggle_->setObjectName("diary-workday-toggle");
  connect(workdayToggle_, &SheetButton::clicked, this, [this] { sheet_.setShowsWorkday(!sheet_.showsWorkday()); });
  line->addWidget(workdayToggle_);
  static_cast<QVBoxLayout*>(content->layout())->addLayout(line);

  workday_ = new SheetGroup(content);
  auto* fields = new QWidget(workday_);
  auto* pair = new QHBoxLayout(fields);
  pair->setContentsMargins(0, 0, 0, 0);
  pair->setSpacing(10);
  cutoff_ = new SheetTextField(QStringLiteral("05:00"), qText(sheet_.cutoff()), {.mono = true}, fields);
  cutoff_->setObjectName("diary-cutoff");
  connect(cutoff_, &SheetTextField::textChanged, this, [this](const QString& value) { sheet_.setCutoff(text(value)); });
  zone_ = new SheetTextField(QStringLiteral("Europe/Rome"), qText(sheet_.zone()), {}, fields);
  zone_->setObjectName("diary-zone");
  connect(zone_, &SheetTextField::textChanged, this, [this](const QString& value) { sheet_.setZone(text(value)); });
  pair->addWidget(new SheetField(QStringLiteral("Workday ends at"), std::nullopt, cutoff_, fields), 1);
  pair->addWidget(new SheetField(QStringLiteral("Time zone"), std::nullopt, zone_, fields), 1);
  workday_->addRow(fields);
  explanation_ = mutedText(QString(), 12, workday_);
  explanation_->setObjectName("diary-workday-explanation");
  workday_->addRow(explanation_);
  content->layout()->addWidget(workday_);
  return content;
}

QWidget* DiarySetupForm::whereContent() {
  auto* content = column(8);
  auto* line = row(8);
  folderText_ = new ElidedLabel(QString(), Qt::ElideMiddle, 1, content);
  folderText_->setObjectName("diary-folder");
  folderText_->setFont(monospacedFont(13));
  folderText_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  line->addWidget(folderText_, 1);
  auto* choose = new SheetButton(QStringLiteral("Choose\u2026"), SheetButton::Kind::secondary, content);
  choose->setObjectName("diary-choose-folder");
  connect(choose, &SheetButton::clicked, this, [this] { sheet_.chooseFolder(); });
  line->addWidget(choose);
  static_cast<QVBoxLayout*>(content->layout())->addLayout(line);

  statusRow_ = new QWidget(content);
  auto* status = new QHBoxLayout(statusRow_);
  status->setContentsMargins(0, 0, 0, 0);
  status->setSpacing(6);
  statusSpinner_ = new BusyIndicator(statusRow_);
  statusSymbol_ = symbolLabel(statusRow_);
  statusText_ = mutedText(QString(), 12, statusRow_);
  statusText_->setObjectName("diary-status");
  runLog_ = new SheetButton(QStringLiteral("Run log"), SheetButton::Kind::link, statusRow_);
  runLog_->setObjectName("diary-run-log");
  connect(runLog_, &SheetButton::clicked, this, [this] {
    if (sheet_.saved()) {
      QDesktopServices::openUrl(QUrl::fromLocalFile(qText(DiarySchedule::logPath(sheet_.saved()->id))));
    }
  });
  status->addWidget(statusSpinner_, 0, Qt::AlignTop);
  status->addWidget(statusSymbol_, 0, Qt::AlignTop);
  status->addWidget(statusText_, 1);
  status->addWidget(runLog_, 0, Qt::AlignTop);
  content->layout()->addWidget(statusRow_);
  return content;
}

void DiarySetupForm::refresh() {
  modes_->setSelection(int(sheet_.mode()));
  if (projectMenu_) {
    projectMenu_->setSelection(qText(sheet_.project()));
    projectMenu_->setEnabled(!sheet_.busy());
  }
  refreshBrief();
  promptPage_->setVisible(sheet_.mode() == DiarySetupMode::prompt);
  scheduledPage_->setVisible(sheet_.mode() == DiarySetupMode::quillfen);
  connectionPage_->setVisible(sheet_.mode() == DiarySetupMode::mcp);

  promptDaily_->detailLabel()->setText(qText(*DiarySetupSteps::promptSteps(sheet_.cutoff())[2].detail));
  copyPrompt_->setText(sheet_.copied() ? QStringLiteral("Copied") : QStringLiteral("Copy prompt"));
  copyPrompt_->setSymbol(sheet_.copied() ? "checkmark" : "doc.on.doc");
  copyPrompt_->setEnabled(DiarySetupFrame::canSubmit(DiarySetupMode::prompt, sheet_.project(), sheet_.routine().brief, {}, {}) &&
                          !sheet_.busy());
  refreshScheduled();
  rebuildConnection();
  error_->setMessage(sheet_.error() ? std::optional(qText(*sheet_.error())) : std::nullopt);
}

void DiarySetupForm::refreshBrief() {
  const std::string& brief = sheet_.routine().brief;
  const bool editing = sheet_.editsBrief();
  briefBox_->setVisible(editing);
  if (briefEditor_->toPlainText() != qText(brief)) briefEditor_->setPlainText(qText(brief));
  briefLabel_->setVisible(!editing);
  briefLabel_->setText(qText(DiarySetupSteps::briefLabel(brief)));
  briefSummary_->setVisible(!editing);
  briefSummary_->setFullText(qText(DiarySetupSteps::briefSummary(brief)));
  QPalette muted = briefSummary_->palette();
  muted.setColor(QPalette::WindowText, SheetTheme::muted.current());
  briefSummary_->setPalette(muted);
  restoreBrief_->setVisible(editing && brief != DiaryRoutine::briefTemplate);
  briefToggle_->setText(editing ? QStringLiteral("Done") : QStringLiteral("Edit\u2026"));
}

void DiarySetupForm::refreshScheduled() {
  const DiaryAgent agent = sheet_.routine().agent;
  agentStep_->detailLabel()->setText(qText(DiarySetupSteps::agentDetail(agent)));
  scheduledAgent_->setSelection(qText(DiaryAgents::rawValue(agent)));
  agentSpinner_->setVisible(sheet_.locating());
  agentSymbol_->setVisible(!sheet_.locating());
  QPalette palette = agentText_->palette();
  palette.setColor(QPalette::WindowText, SheetTheme::muted.current());
  if (sheet_.locating()) {
    agentText_->setFont(systemFont(12));
    agentText_->setFullText(qText(DiarySetupSteps::lookingFor(agent)));
  } else if (!sheet_.executable().empty()) {
    showSymbol(agentSymbol_, "checkmark.circle", PlatformColors::green.current());
    agentText_->setFont(monospacedFont(12));
    agentText_->setFullText(qText(DiarySetupSteps::homeShortened(sheet_.executable(), homeFolder())));
  } else {
    showSymbol(agentSymbol_, "exclamationmark.triangle", Theme::recording.current());
    agentText_->setFont(systemFont(12));
    agentText_->setFullText(qText(DiarySetupSteps::agentMissing(agent)));
  }
  agentText_->setPalette(palette);
  locateButton_->setEnabled(!sheet_.locating());

  when_->setSelection(sheet_.setTime());
  runAt_->setVisible(sheet_.setTime());
  sync(runAt_, sheet_.runAt());
  summary_->setText(qText(DiarySetupSteps::scheduleSummary(sheet_.cutoff(), sheet_.setTime(), sheet_.runAt(), sheet_.zone())));
  workdayToggle_->setText(sheet_.showsWorkday() ? QStringLiteral("Done") : QStringLiteral("Change workday\u2026"));
  workday_->setVisible(sheet_.showsWorkday());
  sync(cutoff_, sheet_.cutoff());
  sync(zone_, sheet_.zone());
  explanation_->setText(qText(DiarySetupSteps::workdayExplanation(sheet_.cutoff())));

  folderText_->setFullText(qText(DiarySetupSteps::folderText(sheet_.folder(), homeFolder())));
  QPalette folder = folderText_->palette();
  folder.setColor(QPalette::WindowText, (sheet_.folder().empty() ? SheetTheme::muted : Theme::text).current());
  folderText_->setPalette(folder);
  refreshStatus();
}

void DiarySetupForm::refreshStatus() {
  const auto& attempt = sheet_.attempt();
  statusRow_->setVisible(attempt.has_value());
  if (!attempt) return;
  const bool running = attempt->running == true;
  statusSpinner_->setVisible(running);
  statusSymbol_->setVisible(!running);
  if (!running) {
    showSymbol(statusSymbol_, DiarySetupSteps::statusSymbol(*attempt),
               (attempt->message.empty() ? PlatformColors::green : Theme::recording).current());
  }
  const std::string relative = dates_.relative(attempt->at * 1000, double(Values::nowMillis()));
  statusText_->setText(qText(DiarySetupSteps::statusText(*attempt, relative)));
  statusText_->setWordWrap(!running);
  runLog_->setVisible(sheet_.saved() && QFileInfo::exists(qText(DiarySchedule::logPath(sheet_.saved()->id))));
}

void DiarySetupForm::rebuildConnection() {
  // Made only to be seen: the other modes' saves would otherwise remake it twice each (busy, then done).
  if (sheet_.mode() != DiarySetupMode::mcp) return;
  const DiaryAgent agent = sheet_.routine().agent;
  const auto& saved = sheet_.saved();
  const auto& cli = sheet_.cli();
  const bool busy = sheet_.busy();
  const QString key = QStringLiteral("%1|%2|%3|%4|%5")
                          .arg(qText(DiaryAgents::rawValue(agent)))
                          .arg(sheet_.allProjects())
                          .arg(saved ? qText(saved->id.text()) : QString())
                          .arg(cli ? qText(*cli) : QString())
                          .arg(busy || sheet_.project().empty() || pythonBlank(sheet_.routine().brief));
  if (key == connectionKey_ && connection_) return;
  connectionKey_ = key;
  dropLater(connection_);
  connection_ = column(0);
  connection_->setObjectName("diary-connection");
  connectionHolder_->addWidget(connection_);

  auto* choices = column(8);
  auto* agents = new SheetSegments(agentChoices(), qText(DiaryAgents::rawValue(agent)), choices);
  agents->setObjectName("diary-connection-agent");
  connect(agents, &SheetSegments::selectionChanged, this, [this](const QVariant& value) { sheet_.setAgent(agentOf(value)); });
  auto* scope = new SheetSegments({{false, qText(DiaryConnectionSteps::thisProject)}, {true, qText(DiaryConnectionSteps::allProjects)}},
                                  sheet_.allProjects(), choices);
  scope->setObjectName("diary-connection-scope");
  connect(scope, &SheetSegments::selectionChanged, this, [this](const QVariant& value) { sheet_.setAllProjects(value.toBool()); });
  choices->layout()->addWidget(agents);
  choices->layout()->addWidget(scope);
  connection_->layout()->addWidget(setupStep(1, DiaryConnectionSteps::chooseAgent(sheet_.allProjects()), false, choices));

  using Following = DiaryConnectionSteps::Following;
  switch (DiaryConnectionSteps::following(sheet_.allProjects(), cli.has_value(), saved.has_value())) {
    case Following::workspace:
    case Following::manual: {
      const auto steps = sheet_.allProjects() ? DiaryConnectionSteps::workspaceSetup(agent, *cli, sheet_.database())
                                              : DiaryConnectionSteps::manualSetup(agent, saved->id, *cli, sheet_.database());
      connection_->layout()->addWidget(setupStep(2, steps[0], false));
      connection_->layout()->addWidget(setupStep(3, steps[1], true));
      break;
    }
    case Following::create: {
      auto* holder = column(0);
      auto* create = new SheetButton(qText(DiaryConnectionSteps::createButton), SheetButton::Kind::primary, holder);
      create->setObjectName("diary-create-connection");
      create->setEnabled(!busy && !sheet_.project().empty() && !pythonBlank(sheet_.routine().brief));
      connect(create, &SheetButton::clicked, this, [this] { sheet_.save(false); });
      holder->layout()->addWidget(create);
      holder->layout()->setAlignment(create, Qt::AlignLeft);
      connection_->layout()->addWidget(setupStep(2, DiaryConnectionSteps::createConnection(), true, holder));
      break;
    }
  }
}

}  // namespace pendrel
