// The OpenRouter card and the other providers' cards.
#include "app/ui/settings/provider_card.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "app/model/core/provider_texts.h"
#include "app/model/core/snapshot.h"
#include "app/model/ledger_model.h"
#include "app/ui/kit/sheet_button.h"
#include "app/ui/main/page_parts.h"
#include "app/ui/menubar/provider_key_routes.h"
#include "app/ui/settings/core/integration_providers.h"

namespace pendrel {

namespace {

const Snapshot& shown(const LedgerModel& model) {
  static const Snapshot none;
  return model.snapshot() ? *model.snapshot() : none;
}

std::optional<std::string> usageMessage(const LedgerModel& model, AIProvider provider) {
  const auto found = model.providerUsageMessages().find(provider);
  return found == model.providerUsageMessages().end() ? std::nullopt : std::optional(found->second);
}

DateTexts dates() { return DateTexts(displayLocale(), TimeZone::current()); }

// Redraws the card on the model's snapshot and messages, and disables it while busy.
template <class Card>
void follow(Card* card, LedgerModel& model, void (Card::*redraw)()) {
  for (const auto signal : {&LedgerModel::snapshotChanged, &LedgerModel::providerUsageMessagesChanged,
                            &LedgerModel::openRouterConnectedChanged, &LedgerModel::openRouterMessageChanged}) {
    QObject::connect(&model, signal, card, redraw);
  }
  QObject::connect(&model, &LedgerModel::busyChanged, card, [card, &model] { card->setEnabled(!model.busy()); });
  card->setEnabled(!model.busy());
  (card->*redraw)();
}

void addMessage(QVBoxLayout* rows, const std::optional<std::string>& message) {
  if (message) rows->addWidget(integrationNote(QString::fromStdString(*message), TextStyle::callout, rows->parentWidget()));
}

void addKeyRoutes(QVBoxLayout* rows, const ProviderUsage::Account& account, AIProvider provider,
                  const ProviderCardRequests& requests) {
  rows->addWidget(providerKeyRoutes(
      account, [assign = requests.assignProviderKey, provider](const ProviderUsage::Line& line) { assign(provider, line); },
      rows->parentWidget()));
}

}  // namespace

OpenRouterCard::OpenRouterCard(LedgerModel& model, ProviderCardRequests requests, QWidget* parent)
    : RebuiltIntegrationCard(ProviderCardValues::openRouterCard({}, false, std::nullopt, dates()), parent),
      model_(model),
      requests_(std::move(requests)) {
  setObjectName("openrouter-card");
  follow(this, model_, &OpenRouterCard::redraw);
}

void OpenRouterCard::redraw() {
  const Snapshot& snapshot = shown(model_);
  const IntegrationCardState state =
      ProviderCardValues::openRouterCard(snapshot, model_.openRouterConnected(), model_.openRouterMessage(), dates());
  refresh(state, [&](QVBoxLayout* rows) {
    QWidget* body = rows->parentWidget();
    if (!state.connected) {
      auto* link = new SheetButton(QStringLiteral("Open OpenRouter"), SheetButton::Kind::link, body);
      connect(link, &SheetButton::clicked, this, [this] { requests_.open(ProviderCardValues::openRouterKeysAddress); });
      auto* connectButton = integrationButton(QStringLiteral("Connect\u2026"), true, body);
      connect(connectButton, &SheetButton::clicked, this, [this] { requests_.manageOpenRouter(); });
      QWidget* actions[] = {link, connectButton};
      for (std::size_t step = 0; step < ProviderCardValues::openRouterSteps.size(); ++step) {
        rows->addWidget(new IntegrationStep(static_cast<long long>(step + 1),
                                            QString::fromStdString(ProviderCardValues::openRouterSteps[step]), false,
                                            actions[step], body));
      }
      return;
    }
    addMessage(rows, model_.openRouterMessage());
    auto* manage = integrationButton(QStringLiteral("Manage\u2026"), false, body);
    connect(manage, &SheetButton::clicked, this, [this] { requests_.manageOpenRouter(); });
    rows->addLayout(trailingButtons({manage}));
    addMessage(rows, usageMessage(model_, AIProvider::openrouter));
    if (const ProviderUsage::Account* account = ProviderCardValues::usageAccount(snapshot, AIProvider::openrouter)) {
      addKeyRoutes(rows, *account, AIProvider::openrouter, requests_);
    }
    rows->addWidget(integrationNote(QString::fromUtf8(ProviderCardValues::workspaceCaption), TextStyle::caption, body));
  });
}

ProviderCard::ProviderCard(LedgerModel& model, AIProvider provider, ProviderCardRequests requests, QWidget* parent)
    : RebuiltIntegrationCard(ProviderCardValues::providerCard({}, provider, std::nullopt, dates()), parent),
      model_(model),
      provider_(provider),
      requests_(std::move(requests)) {
  setObjectName(QStringLiteral("provider-card-") + QString::fromUtf8(rawValue(provider).data()));
  follow(this, model_, &ProviderCard::redraw);
}

void ProviderCard::redraw() {
  const Snapshot& snapshot = shown(model_);
  const std::optional<std::string> message = usageMessage(model_, provider_);
  refresh(ProviderCardValues::providerCard(snapshot, provider_, message, dates()), [&](QVBoxLayout* rows) {
    QWidget* body = rows->parentWidget();
    addMessage(rows, message);
    const ProviderUsage::Account* account = ProviderCardValues::usageAccount(snapshot, provider_);
    if (!account) {
      auto* row = new QHBoxLayout;
      QLabel* instructions = integrationNote(QString::fromUtf8(connectionInstructions(provider_).data(), static_cast<qsizetype>(connectionInstructions(provider_).size())),
                                             TextStyle::caption, body);
      row->addWidget(instructions, 1, Qt::AlignTop);
      auto* connectButton = integrationButton(QStringLiteral("Connect\u2026"), true, body);
      connect(connectButton, &SheetButton::clicked, this, [this] { requests_.manageProvider(provider_); });
      row->addWidget(connectButton, 0, Qt::AlignTop);
      rows->addLayout(row);
      return;
    }
    if (ProviderCardValues::listsKeyRoutes(provider_)) addKeyRoutes(rows, *account, provider_, requests_);
    auto* refreshButton = integrationButton(QStringLiteral("Refresh"), false, body);
    connect(refreshButton, &SheetButton::clicked, this, [this] { model_.refreshProviderUsage(provider_); });
    auto* manage = integrationButton(QStringLiteral("Manage\u2026"), false, body);
    connect(manage, &SheetButton::clicked, this, [this] { requests_.manageProvider(provider_); });
    rows->addLayout(trailingButtons({refreshButton, manage}));
  });
}

}  // namespace pendrel
