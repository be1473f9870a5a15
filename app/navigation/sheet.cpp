// Identities of the main window's sheets.
#include "app/navigation/sheet.h"

namespace pendrel {

namespace {

struct Identity {
  std::string_view operator()(const Sheet::ProjectEditor&) const { return "project"; }
  std::string_view operator()(const Sheet::Assign&) const { return "assign"; }
  std::string_view operator()(const Sheet::Entry&) const { return "entry"; }
  std::string_view operator()(const Sheet::Repository&) const { return "github-repository"; }
  std::string_view operator()(const Sheet::Client&) const { return "client"; }
  std::string_view operator()(const Sheet::Billing&) const { return "billing"; }
  std::string_view operator()(const Sheet::Rule&) const { return "rule"; }
  std::string_view operator()(const Sheet::CustomPeriod&) const { return "custom-period"; }
};

}  // namespace

std::string_view Sheet::id() const { return std::visit(Identity{}, payload); }

}  // namespace pendrel
