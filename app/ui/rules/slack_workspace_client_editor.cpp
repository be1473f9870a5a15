// The Slack workspace client editor: its fields, the workspace menu fed by discovery, and the change it runs.
#include "app/ui/rules/slack_workspace_client_editor.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QVBoxLayout>

#include "app/model/core/ledger.h"
#include "app/model/model_tasks.h"
#include "app/recorder/focus_recorder.h"
#include "app/ui/kit/layout_clearing.h"
#include "app/ui/kit/sheet_button.h"
#include "app/ui/kit/sheet_field.h"
#include "app/ui/kit/sheet_menu.h"
#include "app/ui/kit/sheet_message.h"
#include "app/ui/kit/theme.h"
#include "app/ui/kit/themed_label.h"
#include "app/ui/rules/slack_workspace_discovery.h"

namespace pendrel {

namespace {

QString qText(const std::string& text) { return QString::fromStdString(text); }

// Menu values: "manual", "discovered:" and the name, or nothing for "Clear selection".
QVariant selectionValue(const std::optional<WorkspaceSelection>& selection) {
  if (!selection) return {};
  if (selection->kind == WorkspaceSelection::Kind::manual) return QStringLiteral("manual");
  return QStringLiteral("discovered:") + qText(selection->name);
}

std::optional<WorkspaceSelection> selectionOf(const QVariant& value) {
  const QString text = value.toString();
  if (text == "manual") return WorkspaceSelection::manual();
  if (text.startsWith("discovered:")) return WorkspaceSelection::discovered(text.mid(11).toStdString());
  return std::nullopt;
}

QWidget* column(int spacing) {
  auto* widget = new QWidget;
  auto* layout = new QVBoxLayout(widget);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(spacing);
  return widget;
}

}  // namespace

SlackWorkspaceClientEditor::SlackWorkspaceClientEditor(FocusRecorder& recorder,
                                                       std::optional<SlackWorkspaceClient> mapping,
                                                       std::optional<SlackTrackingContext> context,
                                                       std::vector<std::string> clients, Discover discover,
                                                       QWidget* parent)
    : SheetFrame(SheetHeading{mapping ? QStringLiteral("Edit Slack workspace") : QStringLiteral("Map Slack workspace")},
                 QStringLiteral("Save"), parent),
      recorder_(recorder),
      mapping_(std::move(mapping)),
      clients_(std::move(clients)),
      discover_(std::move(discover)),
      form_(SlackClientForm::opened(mapping_, context)) {
  setObjectName("slack-workspace-editor");
  if (!discover_) discover_ = [&recorder] { return SlackDiscovery::discover(recorder.desktop()); };

  // The desktop workspace: the menu with Refresh beside it, the discovery line, the typed name.
  auto* desktop = column(6);
  auto* menuRow = new QHBoxLayout;
  menuRow->setSpacing(10);
  auto* menuHolder = column(0);
  menuBox_ = static_cast<QVBoxLayout*>(menuHolder->layout());
  menuRow->addWidget(menuHolder, 1);
  refreshButton_ = new SheetButton(QStringLiteral("Refresh"), SheetButton::Kind::secondary);
  refreshButton_->setObjectName("refresh");
  refreshButton_->setSymbol("arrow.clockwise");
  refreshButton_->setAccessibleName(QStringLiteral("Refresh Slack workspaces"));
  connect(refreshButton_, &SheetButton::clicked, this, &SlackWorkspaceClientEditor::refreshWorkspaces);
  menuRow->addWidget(refreshButton_);
  static_cast<QVBoxLayout*>(desktop->layout())->addLayout(menuRow);
  status_ = new ThemedLabel(QString(), TextStyle::caption, Theme::secondary, std::nullopt, desktop);
  status_->setObjectName("discovery-status");
  status_->setWordWrap(true);
  desktop->layout()->addWidget(status_);
  manual_ = new SheetTextField(QStringLiteral("Exact name shown in Slack"), qText(form_.manualName), {}, desktop);
  manual_->setObjectName("manual-name");
  manual_->lineEdit()->setAccessibleName(QStringLiteral("Slack workspace name"));
  connect(manual_, &SheetTextField::textChanged, this, &SlackWorkspaceClientEditor::setManualName);
  desktop->layout()->addWidget(manual_);
  addContent(new SheetField(QStringLiteral("Slack desktop workspace"), std::nullopt, desktop));

  auto* workspace = new SheetTextField(QStringLiteral("T0123ABCD or a Slack browser URL"), qText(form_.workspace), {});
  workspace->setObjectName("browser-workspace");
  connect(workspace, &SheetTextField::textChanged, this, &SlackWorkspaceClientEditor::setWorkspace);
  addContent(new SheetField(QStringLiteral("Slack browser workspace ID or URL"),
                            QStringLiteral("optional if using desktop"), workspace));

  SheetMenuGroup clientItems;
  for (const std::string& name : clients_) clientItems.push_back({qText(name), qText(name)});
  auto* client = new SheetMenu({clientItems}, qText(form_.client), QStringLiteral("Choose a client\u2026"));
  client->setObjectName("client");
  client->setAccessibleName(QStringLiteral("Client"));
  connect(client, &SheetMenu::selectionChanged, this, [this](const QVariant& value) { setClient(value.toString()); });
  addContent(new SheetField(QStringLiteral("Client"), std::nullopt, client));

  errorLine_ = new SheetMessage;
  addContent(errorLine_);

  if (mapping_) {
    removeButton_ = new SheetButton(QStringLiteral("Remove mapping"), SheetButton::Kind::destructive, this);
    removeButton_->setObjectName("remove-mapping");
    connect(removeButton_, &SheetButton::clicked, this, [this] { change(std::nullopt); });
    setLeading(removeButton_);
  }
  connect(this, &SheetFrame::submit, this, [this] { change(form_.client); });
  refreshMenu();
  refresh();
}

void SlackWorkspaceClientEditor::showEvent(QShowEvent* event) {
  SheetFrame::showEvent(event);
  if (appeared_) return;
  appeared_ = true;
  refreshWorkspaces();
}

void SlackWorkspaceClientEditor::refreshMenu() {
  clearLayoutLater(menuBox_);
  QList<SheetMenuGroup> groups;
  for (const auto& group : form_.workspaceMenu(discovery_)) {
    SheetMenuGroup items;
    for (const WorkspaceOption& option : group) items.push_back({selectionValue(option.value), qText(option.label)});
    groups.push_back(items);
  }
  auto* menu = new SheetMenu(groups, selectionValue(form_.selection), QStringLiteral("Choose a workspace\u2026"), {},
                             menuBox_->parentWidget());
  menu->setObjectName("desktop-workspace");
  menu->setAccessibleName(QStringLiteral("Slack desktop workspace"));
  menu->setAccessibleDescription(qText(form_.accessibilityValue()));
  connect(menu, &SheetMenu::selectionChanged, this,
          [this](const QVariant& value) { setSelection(selectionOf(value)); });
  menuBox_->addWidget(menu);
}

void SlackWorkspaceClientEditor::refresh() {
  QString status;
  switch (discoveryLine(refreshing_, discovery_)) {
    case DiscoveryLine::none: break;
    case DiscoveryLine::finding: status = QStringLiteral("Finding Slack workspaces\u2026"); break;
    case DiscoveryLine::slackClosed: status = QStringLiteral("Open Slack desktop, then refresh."); break;
    // Nothing can be allowed here: what keeps Slack's windows out of sight is all there is to say.
    case DiscoveryLine::needsAccessibility: status = qText(recorder_.windowTitlesUnavailable().value_or("")); break;
    case DiscoveryLine::unavailable:
      status = QStringLiteral("Couldn\u2019t find signed-in workspaces in Slack desktop.");
      break;
  }
  status_->setText(status);
  status_->setVisible(!status.isEmpty());
  manual_->setVisible(form_.selection && form_.selection->kind == WorkspaceSelection::Kind::manual);
  refreshButton_->setEnabled(!refreshing_ && !saving_);
  if (removeButton_) removeButton_->setEnabled(!saving_);
  errorLine_->setMessage(error_);
  setCanSubmit(form_.canSave());
  setBusy(saving_);
}

void SlackWorkspaceClientEditor::setSelection(const std::optional<WorkspaceSelection>& selection) {
  form_.selection = selection;
  refreshMenu();
  refresh();
}

void SlackWorkspaceClientEditor::setManualName(const QString& name) {
  form_.manualName = name.toStdString();
  refresh();
}

void SlackWorkspaceClientEditor::setWorkspace(const QString& workspace) {
  form_.workspace = workspace.toStdString();
  refresh();
}

void SlackWorkspaceClientEditor::setClient(const QString& client) {
  form_.client = client.toStdString();
  refresh();
}

void SlackWorkspaceClientEditor::refreshWorkspaces() {
  if (refreshing_) return;
  refreshing_ = true;
  refresh();
  ModelTasks::whenFinished<SlackWorkspaceDiscovery>(
      discover_(), QCoreApplication::instance(),
      [this, sheet = QPointer<SlackWorkspaceClientEditor>(this)](std::optional<SlackWorkspaceDiscovery> outcome,
                                                                 std::exception_ptr) {
        if (!sheet) return;
        discovery_ = outcome.value_or(SlackWorkspaceDiscovery::of(SlackWorkspaceDiscovery::Kind::unavailable));
        refreshing_ = false;
        refreshMenu();
        refresh();
      });
}

void SlackWorkspaceClientEditor::change(std::optional<std::string> client) {
  saving_ = true;
  error_.reset();
  refresh();
  // Once the sheet is gone nothing here runs, while the recorder applies the outcome all the same.
  ModelTasks::whenFinished(
      recorder_.setSlackWorkspaceClient(mapping_ ? std::optional(mapping_->id) : std::nullopt, form_.workspaceValue(),
                                        form_.desktopName(), std::move(client)),
      QCoreApplication::instance(),
      [this, sheet = QPointer<SlackWorkspaceClientEditor>(this)](std::exception_ptr failure) {
        if (!sheet) return;
        saving_ = false;
        if (!failure) {
          setBusy(false);
          accept();
          return;
        }
        error_ = qText(Ledger::failureDescription(failure));
        refresh();
      });
}

}  // namespace pendrel
