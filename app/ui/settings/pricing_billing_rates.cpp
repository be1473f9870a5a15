// The billing rates section: its rows and what their buttons ask for.
#include "app/ui/settings/pricing_billing_rates.h"

#include <QLocale>
#include <QVBoxLayout>

#include <memory>

#include "app/model/core/snapshot.h"
#include "app/model/ledger_model.h"
#include "app/ui/kit/project_color.h"
#include "app/ui/settings/core/pricing_terms.h"
#include "app/ui/settings/pricing_rows.h"
#include "app/ui/settings/pricing_texts.h"
#include "app/ui/settings/settings_heading.h"

namespace pendrel {

BillingRatesSection::BillingRatesSection(LedgerModel& model, EditBilling editBilling, QWidget* parent)
    : QWidget(parent), model_(model), editBilling_(std::move(editBilling)) {
  setObjectName("billing-rates");
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(8);
  column->addWidget(PendrelSettingsHeading::make(QStringLiteral("Billing rates"), this));
  column->addWidget(PricingTexts::secondary(
      QStringLiteral("What you charge each client for your time and your agents. A project can override its "
                     "client's rates."),
      TextStyle::body, this));
  note_ = PricingTexts::secondary(QString(), TextStyle::callout, this);
  column->addWidget(note_);
  list_ = new PricingRowList(this);
  list_->setObjectName("billing-rate-rows");
  column->addWidget(list_);

  connect(list_, &PricingRowList::pressed, this, [this](int row) {
    const Target& target = targets_.at(static_cast<std::size_t>(row));
    editBilling_(target.scope, target.name);
  });
  connect(&model_, &LedgerModel::snapshotChanged, this, &BillingRatesSection::showSnapshot);
  connect(&model_, &LedgerModel::busyChanged, this, [this] { list_->setButtonsEnabled(!model_.busy()); });
  list_->setButtonsEnabled(!model_.busy());
  showSnapshot();
}

void BillingRatesSection::showSnapshot() {
  const std::shared_ptr<const Snapshot> shown = model_.snapshot();
  targets_.clear();
  if (!shown) {
    note_->hide();
    list_->showRows(0, nullptr);
    return;
  }
  const std::vector<std::string> clients = PricingTerms::rateClients(shown->clients, shown->selfClient);
  for (const std::string& client : clients) {
    targets_.push_back({BillingEditor::Scope::client, client});
    for (const Project* project : PricingTerms::clientProjects(shown->projects, client)) {
      targets_.push_back({BillingEditor::Scope::project, project->name});
    }
  }
  note_->setText(QString::fromStdString(PricingTerms::noClientsNote(shown->selfClient)));
  note_->setVisible(clients.empty());
  // Summaries are written only for the rows shown.
  list_->showRows(static_cast<int>(targets_.size()),
              [shown, targets = targets_, locale = QLocale().name().toStdString()](int index) {
                const Target& target = targets.at(static_cast<std::size_t>(index));
                const BillingTermsListing* listing = shown->billingTerms ? &*shown->billingTerms : nullptr;
                const QString name = QString::fromStdString(target.name);
                PricingRow row;
                row.title = name;
                row.accessibleName = name;
                if (target.scope == BillingEditor::Scope::client) {
                  row.detail = QString::fromStdString(PricingTerms::summary(
                      listing ? listing->client(target.name) : std::nullopt, shown->currency, locale));
                  row.button = QStringLiteral("Edit…");
                } else {
                  row.detail = QString::fromStdString(
                      PricingTerms::projectSummary(listing, target.name, shown->currency, locale));
                  row.button = QStringLiteral("Override…");
                  row.titleStyle = PricingRow::Title::callout;
                  row.indent = 16;
                  row.dot = ProjectColor::color(name);
                  row.divided = false;
                }
                return row;
              });
}

}  // namespace pendrel
