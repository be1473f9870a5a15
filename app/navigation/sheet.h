// Sheet: the modal editor open over the main window, identified by its kind alone.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "app/model/core/activity_records.h"
#include "app/model/core/period.h"
#include "app/navigation/billing_scope.h"
#include "app/recorder/core/focus_rule.h"

namespace pendrel {

struct Sheet {
  // The project editor: a new project (from the activity's folder when one is
  // given) or an existing one, with the client preselected.
  struct ProjectEditor {
    std::optional<Activity> activity;
    std::optional<Project> project;
    std::optional<std::string> client;
  };
  // The assignment editor of an agent activity.
  struct Assign {
    Activity activity;
  };
  // Logs human time on the project, or an expense when `expense`.
  struct Entry {
    Project project;
    bool expense = false;
  };
  // Links or unlinks the project's GitHub repository.
  struct Repository {
    Project project;
  };
  // The client editor: the client's current name, or nothing for a new client.
  struct Client {
    std::optional<std::string> name;
  };
  // The billing-terms editor of a client or a project.
  struct Billing {
    BillingEditor::Scope scope;
    std::string name;
  };
  // The tracking-rule sheet: the rule, or nothing for a new rule starting on `project`.
  struct Rule {
    std::optional<FocusRule> rule;
    std::string project;
  };
  // The custom-period editor, starting from the range.
  struct CustomPeriod {
    LedgerRange range;
  };

  std::variant<ProjectEditor, Assign, Entry, Repository, Client, Billing, Rule, CustomPeriod> payload;

  // "project", "entry", "github-repository", ...: two sheets of one kind share it
  // whatever they carry, so replacing one with another of its kind keeps the open editor.
  std::string_view id() const;
};

}  // namespace pendrel
