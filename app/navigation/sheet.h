// Sheet: the modal editor open over the main window, identified by its kind alone.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "app/navigation/billing_scope.h"

namespace pendrel {

struct Sheet {
  // The client editor: the client's current name, or nothing for a new client.
  struct Client {
    std::optional<std::string> name;
  };
  // The billing-terms editor of a client or a project.
  struct Billing {
    BillingEditor::Scope scope;
    std::string name;
  };

  std::variant<Client, Billing> payload;

  // "client", "billing", ...: two sheets of one kind share it whatever they carry,
  // so replacing one with another of its kind keeps the open editor.
  std::string_view id() const;
};

}  // namespace pendrel
