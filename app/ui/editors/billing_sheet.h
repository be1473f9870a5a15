// BillingSheet: the sheet that sets a client's or a project's billing terms and hands back its billing command.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "app/navigation/editor_inputs.h"
#include "app/ui/editors/core/billing_terms_form.h"
#include "app/ui/kit/sheet_frame.h"

class QLabel;

namespace pendrel {

class SheetField;
class SheetMenu;
class SheetTextField;

// Save hands the whole billing command to `save` on every press and closes
// nothing; the opener closes the sheet and runs the command.
class BillingSheet : public SheetFrame {
  Q_OBJECT

 public:
  using Save = std::function<void(std::vector<std::string> arguments)>;

  BillingSheet(BillingEditor::Scope scope, const std::string& name, const EditorInputs::Billing& terms, Save save,
               QWidget* parent = nullptr);

  const BillingTermsForm& form() const { return form_; }
  SheetTextField* humanRateField() const { return humanRate_; }
  SheetMenu* modeMenu() const { return mode_; }
  SheetTextField* agentRateField() const { return agentRate_; }
  SheetTextField* markupField() const { return markup_; }
  // Only a client's sheet has the cap.
  SheetTextField* capField() const { return cap_; }
  QLabel* agentHelpLabel() const { return agentHelp_; }
  bool showsAgentRate() const;
  bool showsMarkup() const;

 private:
  SheetTextField* amountField(const std::string& placeholder, const std::string& text, std::string& value);
  // Shows the agent fields and the help of the effective mode, and whether Save may run.
  void refresh();

  BillingTermsForm form_;
  Save save_;
  SheetTextField* humanRate_ = nullptr;
  SheetMenu* mode_ = nullptr;
  SheetTextField* agentRate_ = nullptr;
  SheetField* agentRateRow_ = nullptr;
  SheetTextField* markup_ = nullptr;
  SheetField* markupRow_ = nullptr;
  SheetTextField* cap_ = nullptr;
  QLabel* agentHelp_ = nullptr;
};

}  // namespace pendrel
