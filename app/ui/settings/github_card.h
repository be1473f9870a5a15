// GitHubCard: the GitHub card: the GitHub CLI's sign-in state, the linked repositories or the set-up steps.
#pragma once

#include "app/ui/settings/integrations_parts.h"

namespace pendrel {

class LedgerModel;

// Follows the model's GitHub state and the snapshot's projects; it stays
// enabled while the model is busy. A check keeps the shown state until its
// answer comes; an answer that comes after the card went away changes nothing.
class GitHubCard : public RebuiltIntegrationCard {
  Q_OBJECT

 public:
  explicit GitHubCard(LedgerModel& model, QWidget* parent = nullptr);

  // "Check again".
  void check();

 private:
  void redraw();

  LedgerModel& model_;
};

}  // namespace pendrel
