// AgentAccessCard: the Integrations page's first card, which opens the agent (MCP) set-up.
#pragma once

#include <functional>

#include "app/ui/settings/settings_cards.h"

namespace pendrel {

class SheetButton;

// One row on the card surface: the terminal tile, the title over what it
// does, and "Connect an agent…", which stays enabled while the model is busy.
class AgentAccessCard : public SettingsCard {
  Q_OBJECT

 public:
  AgentAccessCard(std::function<void()> showAgentSetup, QWidget* parent = nullptr);

  SheetButton* connectButton() const { return connect_; }

 private:
  SheetButton* connect_;
};

}  // namespace pendrel
