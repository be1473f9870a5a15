// BillingRatesSection: every client that can be billed with its terms, and under it its billable projects.
#pragma once

#include <QWidget>

#include <functional>
#include <string>
#include <vector>

#include "app/navigation/billing_scope.h"

class QLabel;

namespace pendrel {

class LedgerModel;
class PricingRowList;

// Follows the model's snapshots and busy text; a row's button asks for the
// billing sheet of its client ("Edit…") or project ("Override…").
class BillingRatesSection : public QWidget {
  Q_OBJECT

 public:
  using EditBilling = std::function<void(BillingEditor::Scope scope, std::string name)>;

  BillingRatesSection(LedgerModel& model, EditBilling editBilling, QWidget* parent = nullptr);

  // Shown only while no client can be billed.
  QLabel* noClientsNote() const { return note_; }
  PricingRowList* list() const { return list_; }

 private:
  struct Target {
    BillingEditor::Scope scope;
    std::string name;
  };

  void showSnapshot();

  LedgerModel& model_;
  EditBilling editBilling_;
  QLabel* note_;
  PricingRowList* list_;
  std::vector<Target> targets_;
};

}  // namespace pendrel
