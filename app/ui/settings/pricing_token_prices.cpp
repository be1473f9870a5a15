// The token prices section: its search, rows and catalogue line.
#include "app/ui/settings/pricing_token_prices.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QVBoxLayout>

#include "app/model/core/snapshot.h"
#include "app/model/ledger_model.h"
#include "app/ui/kit/core/date_texts.h"
#include "app/ui/kit/sheet_button.h"
#include "app/ui/kit/surfaces.h"
#include "app/ui/settings/core/pricing_models.h"
#include "app/ui/settings/pricing_rows.h"
#include "app/ui/settings/pricing_texts.h"
#include "app/ui/settings/settings_heading.h"

namespace pendrel {

using PricingTexts::qText;

TokenPricesSection::TokenPricesSection(LedgerModel& model, EditPrice editPrice, QString& filter, QWidget* parent)
    : QWidget(parent), model_(model), editPrice_(std::move(editPrice)), filter_(filter) {
  setObjectName("token-prices");
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(8);
  column->addWidget(horizontalRule(Theme::separator, this));
  auto* header = new QHBoxLayout;
  header->addWidget(PendrelSettingsHeading::make(QStringLiteral("Token prices"), this));
  header->addStretch(1);
  refresh_ = new SheetButton(QStringLiteral("Refresh catalog"), SheetButton::Kind::secondary, this);
  // Disabled by its own press: holding the focus, it would hand it on and scroll the page.
  refresh_->setFocusPolicy(Qt::TabFocus);
  header->addWidget(refresh_);
  column->addLayout(header);
  explanation_ = PricingTexts::secondary(QString(), TextStyle::body, this);
  column->addWidget(explanation_);
  updated_ = PricingTexts::secondary(QString(), TextStyle::caption, this);
  column->addWidget(updated_);
  empty_ = PricingTexts::secondary(QStringLiteral("Models appear after Quillfen imports agent usage."),
                                   TextStyle::callout, this);
  column->addWidget(empty_);
  search_ = new QLineEdit(this);
  search_->setPlaceholderText(QStringLiteral("Search tracked models"));
  search_->setAccessibleName(QStringLiteral("Search tracked models"));
  search_->setClearButtonEnabled(true);
  search_->setText(filter_);
  column->addWidget(search_);
  noMatch_ = PricingTexts::secondary(QStringLiteral("No matching models."), TextStyle::callout, this);
  column->addWidget(noMatch_);
  list_ = new PricingRowList(this);
  list_->setObjectName("token-price-rows");
  column->addWidget(list_);

  connect(refresh_, &SheetButton::clicked, this, [this] { model_.refreshPrices(); });
  connect(search_, &QLineEdit::textChanged, this, [this](const QString& text) {
    filter_ = text;
    showModels();
  });
  connect(list_, &PricingRowList::pressed, this, [this](int row) {
    if (searched_) editPrice_(searched_->models.at(shown_.at(static_cast<std::size_t>(row))));
  });
  const auto showBusy = [this] {
    refresh_->setEnabled(!model_.busy());
    list_->setButtonsEnabled(!model_.busy());
  };
  connect(&model_, &LedgerModel::busyChanged, this, showBusy);
  connect(&model_, &LedgerModel::snapshotChanged, this, &TokenPricesSection::showSnapshot);
  showBusy();
  showSnapshot();
}

TokenPricesSection::~TokenPricesSection() = default;

void TokenPricesSection::showSnapshot() {
  searched_ = model_.snapshot();
  finder_ = std::make_unique<ModelSearch>(searched_ ? searched_->models : std::vector<ModelPrice>());
  const bool hasModels = searched_ && !searched_->models.empty();
  explanation_->setText(qText(TokenPriceTexts::explanation(searched_ ? searched_->currency : std::string())));
  const std::optional<double> fetched = searched_ ? searched_->apiPricesFetchedAt : std::nullopt;
  if (fetched) {
    updated_->setText(qText(TokenPriceTexts::catalogUpdated(
        *fetched, DateTexts(QLocale().name().toStdString(), TimeZone::current()))));
  }
  updated_->setVisible(fetched.has_value());
  empty_->setVisible(!hasModels);
  search_->setVisible(hasModels);
  showModels();
}

void TokenPricesSection::showModels() {
  const bool hasModels = searched_ && !searched_->models.empty();
  shown_ = hasModels ? finder_->shown(search_->text().toStdString()) : std::vector<std::size_t>();
  noMatch_->setVisible(hasModels && shown_.empty());
  list_->showRows(static_cast<int>(shown_.size()), [snapshot = searched_, shown = shown_](int row) {
    const ModelPrice& price = snapshot->models.at(shown.at(static_cast<std::size_t>(row)));
    PricingRow made;
    made.title = qText(price.model);
    made.detail = qText(TokenPriceTexts::detail(price));
    made.button = qText(TokenPriceTexts::button(price));
    made.accessibleName = qText(TokenPriceTexts::accessibleName(price));
    return made;
  });
}

}  // namespace pendrel
