// SetupOperations: the operation table, the ledger's zone and currency, projects, folders, clients, appearance, plans and prices.
#include "core/engine/setup_operations.h"

#include <array>

#include "core/engine/ledger/billing_terms.h"
#include "core/engine/ledger/entry.h"
#include "core/engine/base/error.h"
#include "core/engine/base/params.h"
#include "core/engine/base/text.h"
#include "core/engine/base/values.h"
#include "core/platform/unicode.h"

namespace pendrel::SetupOperations {
namespace {

JSON listProjects(const JSON&, Database& db, const OperationContext&) { return Store::projectList(db); }

JSON mapFolder(const JSON& params, Database& db, const OperationContext&) {
  const Params p{params};
  const std::string project = p.required("project");
  Store::mapFolder(db, project, p.required("folder"));
  return nullptr;
}

JSON unmapFolder(const JSON& params, Database& db, const OperationContext&) {
  const Params p{params};
  const std::string project = p.required("project");
  Store::unmapFolder(db, project, p.required("folder"));
  return nullptr;
}

JSON listClients(const JSON&, Database& db, const OperationContext&) { return JSON::strings(Store::clientList(db)); }

JSON saveClient(const JSON& params, Database& db, const OperationContext&) {
  const Params p{params};
  const std::string name = p.required("name");
  Store::saveClient(db, name, p.string("previous"));
  return JSON::strings(Store::clientList(db));
}

JSON listSubscriptions(const JSON&, Database& db, const OperationContext&) { return subscriptionListing(db); }

JSON setSubscription(const JSON& params, Database& db, const OperationContext&) {
  const Params p{params};
  const std::string name = p.required("name");
  const std::string monthly = p.required("monthly");
  const auto provider = p.string("provider");
  Store::setSubscription(db, name, monthly, provider, p.boolean("new_only"));
  return subscriptionListing(db);
}

JSON removeSubscription(const JSON& params, Database& db, const OperationContext&) {
  Store::setSubscription(db, Params{params}.required("name"), std::nullopt, std::nullopt, false);
  return subscriptionListing(db);
}

JSON setModelRate(const JSON& params, Database& db, const OperationContext&) {
  const Params p{params};
  const std::string provider = Store::harnessID(p.required("provider"));
  std::array<std::string, 4> rates;
  const std::array<std::string_view, 4> keys = {"input", "cached", "cache_write", "output"};
  for (std::size_t i = 0; i < keys.size(); ++i) rates[i] = p.required(keys[i]);
  Store::setModelRate(db, provider, p.required("model"), rates);
  return nullptr;
}

JSON deleteEntry(const JSON& params, Database& db, const OperationContext&) {
  Store::removeManual(db, Params{params}.required("id"));
  return nullptr;
}

JSON assignEntry(const JSON& params, Database& db, const OperationContext&) {
  const Params p{params};
  const std::string id = p.required("id");
  Store::assign(db, id, p.string("project"));
  return nullptr;
}

}  // namespace

const std::vector<EngineOperation>& all() {
  static const std::vector<EngineOperation> operations = {
      {"init_ledger", "Set the ledger's time zone and currency.", Effect::config, initLedger},
      {"list_projects", "Projects with their folders and GitHub link.", Effect::read, listProjects},
      {"save_project", "Create or update a project.", Effect::config, saveProject},
      {"map_folder", "Send a folder's work to a project.", Effect::config, mapFolder},
      {"unmap_folder", "Stop sending a folder's work to a project.", Effect::config, unmapFolder},
      {"list_clients", "Client names.", Effect::read, listClients},
      {"save_client", "Create or rename a client.", Effect::config, saveClient},
      {"set_appearance", "Set a client's icon or a project's colour.", Effect::config, setAppearance},
      {"list_subscriptions", "Monthly plan fees.", Effect::read, listSubscriptions},
      {"set_subscription", "Add or change a monthly plan fee.", Effect::config, setSubscription},
      {"remove_subscription", "Remove a monthly plan fee.", Effect::guarded, removeSubscription},
      {"set_model_rate", "Set prices per million tokens for a model.", Effect::config, setModelRate},
      {"log_time", "Log time you spent on a project.", Effect::config, logTime},
      {"add_expense", "Record a provider charge or other expense.", Effect::config, addExpense},
      {"delete_entry", "Delete a manually logged time or expense entry.", Effect::guarded, deleteEntry},
      {"assign_entry", "Override the project of an imported entry; null uses folder mapping.", Effect::reversible,
       assignEntry},
  };
  return operations;
}

JSON initLedger(const JSON& params, Database& db, const OperationContext& context) {
  const Params p{params};
  const auto timezone = p.string("timezone");
  const auto defaultTimezone = p.string("default_timezone");
  std::optional<std::string> zone;
  if (nonEmpty(defaultTimezone) && !Store::setting(db, "timezone")) zone = defaultTimezone;
  else if (nonEmpty(timezone)) zone = timezone;
  if (zone) {
    Values::zone(*zone);
    Store::setSetting(db, "timezone", *zone);
  }
  if (const auto currency = nonEmpty(p.string("currency"))) {
    const std::string code = unicode::uppercased(*currency);
    // A whole-text match: "usd\n" would pass a "$" search and store the line break.
    static const auto threeLetters = unicode::Regex::fixed("[A-Z]{3}");
    if (!threeLetters.matchesWhole(code)) throw EngineError::invalid("Use a three-letter currency code");
    const bool moneyExists = db.first(
        "SELECT 1 FROM entries WHERE kind = 'expense' UNION ALL SELECT 1 FROM rates UNION ALL SELECT 1 FROM "
        "model_rates UNION ALL SELECT 1 FROM subscriptions UNION ALL SELECT 1 FROM billing_terms LIMIT 1")
                                 .has_value();
    if (code != Store::currency(db) && moneyExists) {
      throw EngineError::conflict("Currency is fixed once expenses, rates, or subscriptions exist in this ledger");
    }
    Store::setSetting(db, "currency", code);
  }
  return JSON::object({{"database", context.databasePath},
                       {"currency", Store::currency(db)},
                       {"timezone", Store::timezoneName(db)}});
}

JSON saveProject(const JSON& params, Database& db, const OperationContext&) {
  const Params p{params};
  const std::string name = p.required("name");
  const std::string kind = p.required("kind");
  const auto humanRate = p.string("human_rate");
  const bool newOnly = p.boolean("new_only");
  const std::string project = pythonStripped(name);
  // A human rate is accepted only for a new project: an existing project's
  // terms change through the billing operations.
  if (newOnly || humanRate) {
    db.beginImmediate();
    if (db.first("SELECT 1 FROM projects WHERE name = ?", {project})) {
      throw EngineError::conflict("A project with this name already exists");
    }
  }
  const auto client = p.string("client");
  const auto folder = p.string("folder");
  Store::createProject(db, name, client, kind, folder);
  if (const auto github = p.string("github")) Store::setRepo(db, project, *github);
  if (humanRate) Billing::saveTerms(db, "project", project, humanRate, {}, {}, {}, {});
  return nullptr;
}

JSON setAppearance(const JSON& params, Database& db, const OperationContext& context) {
  const Params p{params};
  std::string scope = "client";
  auto name = p.string("client");
  if (!name) {
    scope = "project";
    name = p.string("project");
  }
  if (!name) throw EngineError::invalid("Choose a client or a project");
  const auto color = p.string("color");
  const auto icon = p.string("icon");
  Store::setAppearance(db, scope, *name, context.iconsFolder(), color, icon);
  return Store::appearanceList(db);
}

JSON subscriptionListing(Database& db) {
  JSON listing = Store::subscriptions(db);
  listing.set("currency", Store::currency(db));
  return listing;
}

}  // namespace pendrel::SetupOperations
