// Identities of the main window's sheets.
#include "app/navigation/sheet.h"

namespace pendrel {

namespace {

struct Identity {
  std::string_view operator()(const Sheet::Client&) const { return "client"; }
  std::string_view operator()(const Sheet::Billing&) const { return "billing"; }
};

}  // namespace

std::string_view Sheet::id() const { return std::visit(Identity{}, payload); }

}  // namespace pendrel
