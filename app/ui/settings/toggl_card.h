// TogglCard: the Toggl Track card: its account and workspace when connected, else the set-up steps.
#pragma once

#include <functional>
#include <string>

#include "app/ui/settings/integrations_parts.h"

namespace pendrel {

class LedgerModel;

// Follows the model's Toggl state and snapshot; the whole card is disabled
// while the model is busy. The token and import sheets are the window's.
class TogglCard : public RebuiltIntegrationCard {
  Q_OBJECT

 public:
  TogglCard(LedgerModel& model, std::function<void()> manageToggl, std::function<void()> importToggl,
            std::function<void(const std::string&)> open, QWidget* parent = nullptr);

  // "Import time…": loads the Toggl projects when none are loaded, then asks
  // for the import sheet only when there is something to import and a
  // project to import into.
  void importTime();

 private:
  void redraw();
  void offerImport();

  LedgerModel& model_;
  std::function<void()> manageToggl_;
  std::function<void()> importToggl_;
  std::function<void(const std::string&)> open_;
};

}  // namespace pendrel
