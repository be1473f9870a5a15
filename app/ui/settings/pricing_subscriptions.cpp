// The subscriptions section: the plan rows and their buttons.
#include "app/ui/settings/pricing_subscriptions.h"

#include <QHBoxLayout>
#include <QLocale>
#include <QVBoxLayout>

#include "app/model/core/display_format.h"
#include "app/model/core/snapshot.h"
#include "app/model/ledger_model.h"
#include "app/ui/kit/layout_clearing.h"
#include "app/ui/kit/sheet_button.h"
#include "app/ui/kit/surfaces.h"
#include "app/ui/kit/themed_label.h"
#include "app/ui/settings/core/pricing_plans.h"
#include "app/ui/settings/pricing_texts.h"
#include "app/ui/settings/settings_heading.h"

namespace pendrel {

using PricingTexts::qText;

SubscriptionsSection::SubscriptionsSection(LedgerModel& model, EditPlan editPlan, QWidget* parent)
    : QWidget(parent), model_(model), editPlan_(std::move(editPlan)) {
  setObjectName("subscriptions");
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(8);
  auto* header = new QHBoxLayout;
  header->addWidget(PendrelSettingsHeading::make(QStringLiteral("Subscriptions"), this));
  header->addStretch(1);
  add_ = new SheetButton(QStringLiteral("Add subscription…"), SheetButton::Kind::secondary, this);
  header->addWidget(add_);
  column->addLayout(header);
  total_ = new ThemedLabel(QString(), TextStyle::callout, Theme::secondary, std::nullopt, this);
  total_->setFont(withTabularDigits(total_->font()));
  column->addWidget(total_);
  plans_ = new QWidget(this);
  auto* plans = new QVBoxLayout(plans_);
  plans->setContentsMargins(0, 0, 0, 0);
  plans->setSpacing(8);
  column->addWidget(plans_);
  hint_ = PricingTexts::secondary(
      QStringLiteral("Record the monthly fees you pay for plans such as ChatGPT Pro or Claude Pro."), TextStyle::body,
      this);
  column->addWidget(hint_);

  connect(add_, &SheetButton::clicked, this, [this] { editPlan_(std::nullopt); });
  connect(&model_, &LedgerModel::snapshotChanged, this, &SubscriptionsSection::showSnapshot);
  connect(&model_, &LedgerModel::busyChanged, this, &SubscriptionsSection::showBusy);
  showSnapshot();
}

void SubscriptionsSection::showSnapshot() {
  auto* plans = static_cast<QVBoxLayout*>(plans_->layout());
  clearLayoutLater(plans);
  edits_.clear();
  const auto& shown = model_.snapshot();
  const std::vector<Subscription> none;
  const std::vector<Subscription>& list = shown ? shown->subscriptions.plans : none;
  const std::string currency = shown ? shown->currency : std::string();
  const std::string locale = QLocale().name().toStdString();
  for (const Subscription& plan : list) {
    plans->addWidget(horizontalRule(Theme::separator, plans_));
    auto* row = new QHBoxLayout;
    auto* names = new QVBoxLayout;
    names->setSpacing(2);
    names->addWidget(new ThemedLabel(qText(plan.name), TextStyle::body, Theme::text, QFont::Medium, plans_));
    if (plan.provider) {
      names->addWidget(
          new ThemedLabel(qText(*plan.provider), TextStyle::caption, Theme::secondary, std::nullopt, plans_));
    }
    row->addLayout(names);
    row->addStretch(1);
    auto* fee = new ThemedLabel(qText(costText(plan.monthly, currency, locale)), TextStyle::body, Theme::text,
                           std::nullopt, plans_);
    showAsFigure(*fee);
    row->addWidget(fee);
    auto* edit = new SheetButton(QStringLiteral("Edit…"), SheetButton::Kind::secondary, plans_);
    edit->setAccessibleName(qText(PlanTexts::editLabel(plan.name)));
    connect(edit, &SheetButton::clicked, this, [this, plan] { editPlan_(plan); });
    row->addWidget(edit);
    edits_.push_back(edit);
    plans->addLayout(row);
  }
  total_->setVisible(!list.empty());
  plans_->setVisible(!list.empty());
  hint_->setVisible(list.empty());
  if (shown) total_->setText(qText(PlanTexts::monthlyTotal(shown->subscriptions.monthlyTotal, currency, locale)));
  showBusy();
}

void SubscriptionsSection::showBusy() {
  const bool enabled = !model_.busy();
  add_->setEnabled(enabled);
  for (SheetButton* edit : edits_) edit->setEnabled(enabled);
}

}  // namespace pendrel
