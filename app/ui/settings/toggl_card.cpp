// The Toggl Track card's content by connection state.
#include "app/ui/settings/toggl_card.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

#include "app/model/core/snapshot.h"
#include "app/model/ledger_model.h"
#include "app/ui/kit/sheet_button.h"
#include "app/ui/kit/sheet_menu.h"
#include "app/ui/settings/core/integration_toggl.h"

namespace pendrel {

namespace {

std::optional<TogglAccount> accountOf(const LedgerModel& model) {
  return model.snapshot() ? model.snapshot()->togglAccount : std::nullopt;
}

QLabel* plainLabel(const QString& text, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setTextFormat(Qt::PlainText);
  return label;
}

}  // namespace

TogglCard::TogglCard(LedgerModel& model, std::function<void()> manageToggl, std::function<void()> importToggl,
                     std::function<void(const std::string&)> open, QWidget* parent)
    : RebuiltIntegrationCard(TogglCardValues::card(false, std::nullopt, std::nullopt), parent),
      model_(model),
      manageToggl_(std::move(manageToggl)),
      importToggl_(std::move(importToggl)),
      open_(std::move(open)) {
  setObjectName("toggl-card");
  for (const auto signal : {&LedgerModel::togglConnectedChanged, &LedgerModel::togglKeychainMessageChanged,
                            &LedgerModel::snapshotChanged}) {
    connect(&model_, signal, this, &TogglCard::redraw);
  }
  connect(&model_, &LedgerModel::busyChanged, this, [this] { setEnabled(!model_.busy()); });
  setEnabled(!model_.busy());
  redraw();
}

void TogglCard::redraw() {
  const bool connected = model_.togglConnected();
  const auto& message = model_.togglKeychainMessage();
  refresh(TogglCardValues::card(connected, message, accountOf(model_)), [&](QVBoxLayout* rows) {
    QWidget* body = rows->parentWidget();
    if (!connected) {
      auto* profile = new SheetButton(QStringLiteral("Open profile"), SheetButton::Kind::link, body);
      connect(profile, &SheetButton::clicked, this, [this] { open_(TogglCardValues::profileAddress); });
      auto* connectButton = integrationButton(QStringLiteral("Connect\u2026"), true, body);
      connect(connectButton, &SheetButton::clicked, this, [this] { manageToggl_(); });
      QWidget* actions[] = {profile, connectButton, nullptr};
      for (std::size_t step = 0; step < TogglCardValues::steps.size(); ++step) {
        rows->addWidget(new IntegrationStep(static_cast<long long>(step + 1),
                                            QString::fromStdString(TogglCardValues::steps[step]), false,
                                            actions[step], body));
      }
      return;
    }
    const std::optional<TogglAccount> account = accountOf(model_);
    const TogglCardValues::WorkspaceRow workspace = TogglCardValues::workspaceRow(account);
    if (workspace.kind != TogglCardValues::WorkspaceRow::Kind::none) {
      auto* row = new QHBoxLayout;
      row->addWidget(plainLabel(QStringLiteral("Workspace"), body));
      if (workspace.kind == TogglCardValues::WorkspaceRow::Kind::picker) {
        SheetMenuGroup items;
        for (const TogglAccount::Workspace& entry : account->workspaces) {
          items.append({QVariant::fromValue<qlonglong>(entry.id), QString::fromStdString(entry.name)});
        }
        auto* picker = new SheetMenu({items}, QVariant::fromValue<qlonglong>(workspace.selected),
                                     QStringLiteral("Choose\u2026"), {}, body);
        picker->setObjectName("toggl-workspace");
        picker->setAccessibleName(QStringLiteral("Workspace"));
        picker->setMaximumWidth(320);
        // The picker keeps showing the account's workspace until the reloaded snapshot names the new one.
        connect(picker, &SheetMenu::selectionChanged, this, [this, picker, shown = workspace.selected](const QVariant& id) {
          picker->setSelection(QVariant::fromValue<qlonglong>(shown));
          model_.chooseTogglWorkspace(id.toLongLong());
        });
        row->addWidget(picker, 1);
      } else {
        QLabel* name = plainLabel(QString::fromStdString(workspace.name), body);
        name->setObjectName("toggl-workspace-name");
        row->addWidget(name);
        row->addStretch(1);
      }
      rows->addLayout(row);
    }
    auto* import = integrationButton(QStringLiteral("Import time\u2026"), false, body);
    connect(import, &SheetButton::clicked, this, &TogglCard::importTime);
    auto* disconnect = integrationButton(QStringLiteral("Disconnect\u2026"), false, body);
    connect(disconnect, &SheetButton::clicked, this, [this] { manageToggl_(); });
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(import);
    buttons->addStretch(1);
    buttons->addWidget(disconnect);
    rows->addLayout(buttons);
    if (message) rows->addWidget(integrationNote(QString::fromStdString(*message), TextStyle::callout, body));
  });
}

void TogglCard::importTime() {
  if (!TogglCardValues::needsProjects(model_.togglProjects())) return offerImport();
  model_.loadTogglProjects([card = QPointer<TogglCard>(this)] {
    if (card) card->offerImport();
  });
}

void TogglCard::offerImport() {
  const std::size_t projects = model_.snapshot() ? model_.snapshot()->projects.size() : 0;
  if (TogglCardValues::opensImport(model_.togglProjects(), projects)) importToggl_();
}

}  // namespace pendrel
