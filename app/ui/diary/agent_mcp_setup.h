// AgentMCPSetup: the "Connect an agent" sheet, which shows how an agent client registers the MCP server.
#pragma once

#include <optional>
#include <string>

#include "app/ui/diary/core/agent_setup_texts.h"
#include "app/ui/kit/sheet_frame.h"

class QVBoxLayout;

namespace pendrel {

class SheetButton;
class SheetModePicker;

// Changes nothing itself: every action copies a text or opens a page. The
// client is remembered under "agentSetupClient"; every opening starts read
// only. The command-line tool is looked for again whenever the steps are
// drawn: without an executable one there are no steps, only the reason.
class AgentMCPSetup : public SheetFrame {
  Q_OBJECT

 public:
  // `cli` is where the command-line tool should be.
  explicit AgentMCPSetup(std::string database, std::string cli = defaultCLI(), QWidget* parent = nullptr);

  static std::string defaultCLI();

  AgentSetupClient client() const { return client_; }
  bool allowSetup() const { return allowSetup_; }
  void setClient(AgentSetupClient client);
  void setAllowSetup(bool allowSetup);
  // What follows the picker: the missing-tool text, or the steps.
  QWidget* content() const { return content_; }
  SheetButton* documentationButton() const { return documentation_; }

 private:
  void rebuild();

  std::string database_;
  std::string cli_;
  AgentSetupClient client_;
  bool allowSetup_ = false;
  SheetModePicker* picker_;
  SheetButton* documentation_;
  QVBoxLayout* holder_;
  QWidget* content_ = nullptr;
};

}  // namespace pendrel
