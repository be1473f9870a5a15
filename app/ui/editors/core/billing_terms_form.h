// BillingTermsForm: what the billing sheet of a client or a project holds, shows, checks and sends as its billing command.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/model/core/billing_records.h"
#include "app/navigation/billing_scope.h"

namespace pendrel {

// One entry of the "Bill agents by" menu.
struct BillingModeOption {
  std::string value;
  std::string label;
  friend bool operator==(const BillingModeOption&, const BillingModeOption&) = default;
};

// The working values start as the stored terms, as stored; a project's
// client's terms (`inherited`) appear only in placeholders and the first
// menu entry. Fields hidden by the mode keep their text, still count for
// `canSave` and are still sent.
class BillingTermsForm {
 public:
  BillingTermsForm(BillingEditor::Scope scope, std::string name, std::optional<std::string> client,
                   const BillingTerms& existing, BillingTerms inherited);

  BillingEditor::Scope scope() const { return scope_; }
  const std::string& name() const { return name_; }

  // What the user typed or chose, untrimmed.
  std::string humanRate;
  std::string agentMode;
  std::string agentRate;
  std::string markup;
  std::string cap;

  // The chosen mode, else for a project the client's, else "none".
  std::string effectiveMode() const;
  bool showsAgentRate() const;
  bool showsMarkup() const;
  // The explanation under the mode menu, for the effective mode.
  std::string agentHelp() const;
  // Only a client has a monthly cap.
  bool showsCap() const { return scope_ == BillingEditor::Scope::client; }

  std::string subtitle() const;
  std::vector<BillingModeOption> modeOptions() const;
  std::string humanRatePlaceholder() const;
  std::string agentRatePlaceholder() const;
  std::string markupPlaceholder() const;

  bool canSave() const;
  // "billing", "set", the client or project, then every term as "--option=value",
  // blank or hidden ones included: eight words for a client, seven for a project.
  std::vector<std::string> arguments() const;

  // A rate or cap: blank, or an amount.
  static bool valid(std::string_view text);
  // The markup as sent: trimmed, every "," a ".".
  static std::string markupText(std::string_view text);
  // Blank, or a number above 0 and at most 100, read without the locale.
  static bool validMarkup(std::string_view text);

 private:
  // For a client "Not set"; for a project "Acme: 120" with the unit after
  // the client's value, or "Not set on Acme" without one.
  std::string placeholder(const std::optional<std::string>& value, std::string_view unit) const;

  BillingEditor::Scope scope_;
  std::string name_;
  std::optional<std::string> client_;
  BillingTerms inherited_;
};

}  // namespace pendrel
