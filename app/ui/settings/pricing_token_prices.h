// TokenPricesSection: the models the ledger holds usage of, their catalogue match and manual rates, with a search.
#pragma once

#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

#include "app/model/core/billing_records.h"

class QLabel;
class QLineEdit;

namespace pendrel {

class LedgerModel;
class ModelSearch;
class PricingRowList;
class SheetButton;
struct Snapshot;

// The search text stays across snapshots, and in `filter` (which outlives
// the section) across pages. Rows are painted only when seen;
// a row's button asks for the model's manual-rate sheet. "Refresh catalog"
// and the row buttons wait while the model is busy.
class TokenPricesSection : public QWidget {
  Q_OBJECT

 public:
  using EditPrice = std::function<void(ModelPrice price)>;

  TokenPricesSection(LedgerModel& model, EditPrice editPrice, QString& filter, QWidget* parent = nullptr);
  ~TokenPricesSection() override;

  SheetButton* refreshButton() const { return refresh_; }
  QLabel* updatedLabel() const { return updated_; }
  QLabel* emptyLabel() const { return empty_; }
  QLineEdit* searchField() const { return search_; }
  QLabel* noMatchLabel() const { return noMatch_; }
  PricingRowList* list() const { return list_; }

 private:
  void showSnapshot();
  void showModels();

  LedgerModel& model_;
  EditPrice editPrice_;
  QString& filter_;
  QLabel* explanation_;
  SheetButton* refresh_;
  QLabel* updated_;
  QLabel* empty_;
  QLineEdit* search_;
  QLabel* noMatch_;
  PricingRowList* list_;
  // The snapshot the search was made for, and the positions of the shown models.
  std::shared_ptr<const Snapshot> searched_;
  std::unique_ptr<ModelSearch> finder_;
  std::vector<std::size_t> shown_;
};

}  // namespace pendrel
