// SubscriptionsSection: the monthly plan fees the user pays, their total, and the plan sheet's openers.
#pragma once

#include <QWidget>

#include <functional>
#include <optional>

#include "app/model/core/billing_records.h"

class QLabel;
class QVBoxLayout;

namespace pendrel {

class LedgerModel;
class SheetButton;

// Follows the model's snapshots; every button waits while the model is busy.
class SubscriptionsSection : public QWidget {
  Q_OBJECT

 public:
  // Nothing adds a plan.
  using EditPlan = std::function<void(std::optional<Subscription> plan)>;

  SubscriptionsSection(LedgerModel& model, EditPlan editPlan, QWidget* parent = nullptr);

  SheetButton* addButton() const { return add_; }
  QLabel* totalLabel() const { return total_; }
  QLabel* hint() const { return hint_; }
  // One per plan, in order.
  const std::vector<SheetButton*>& editButtons() const { return edits_; }

 private:
  void showSnapshot();
  void showBusy();

  LedgerModel& model_;
  EditPlan editPlan_;
  SheetButton* add_;
  QLabel* total_;
  QWidget* plans_;
  QLabel* hint_;
  std::vector<SheetButton*> edits_;
};

}  // namespace pendrel
