// ExchangeRateSection: the rate that turns USD-priced agent usage into the ledger's currency, saved by the page itself.
#pragma once

#include <QWidget>

#include <optional>

class QLabel;
class QLineEdit;

namespace pendrel {

class LedgerModel;
class SheetButton;

// Hidden for a ledger in USD. What the user types stays in the field across
// snapshots and failed saves, and in `typed` (which outlives the section)
// across pages; only a save that succeeded hands the field back to the
// stored rate. Return in the field does nothing.
class ExchangeRateSection : public QWidget {
  Q_OBJECT

 public:
  ExchangeRateSection(LedgerModel& model, std::optional<QString>& typed, QWidget* parent = nullptr);

  QLineEdit* field() const { return field_; }
  QLabel* currencyLabel() const { return currency_; }
  SheetButton* saveButton() const { return save_; }

 private:
  void showSnapshot();
  void refresh();
  void saveRate();
  std::string stored() const;

  LedgerModel& model_;
  // The text typed since the last successful save; nothing shows the stored rate.
  std::optional<QString>& typed_;
  QLineEdit* field_;
  QLabel* currency_;
  SheetButton* save_;
};

}  // namespace pendrel
