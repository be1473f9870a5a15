// ReportOperations: the report list of engine operations, from billing terms and bills to group assignment, usage windows and the day.
#include "core/billing/report_operations.h"

#include "core/billing/day_timeline.h"
#include "core/billing/export.h"
#include "core/billing/group_assignment.h"
#include "core/billing/report_document.h"
#include "core/billing/report_rows.h"
#include "core/billing/report_text.h"
#include "core/billing/review.h"
#include "core/billing/snapshot.h"
#include "core/billing/summary.h"
#include "core/billing/usage_blocks.h"
#include "core/engine/base/error.h"
#include "core/engine/base/text.h"
#include "core/engine/entry_store.h"
#include "core/engine/external/catalog.h"
#include "core/engine/ledger/billing_terms.h"
#include "core/engine/ledger/store.h"

namespace pendrel::ReportOperations {
namespace {

JSON listBillingTerms(const JSON&, Database& db, const OperationContext&) { return Billing::termsListing(db); }

// With a client the project is not read at all: the client's terms change.
JSON setBillingTerms(const JSON& params, Database& db, const OperationContext&) {
  const Params p{params};
  std::string scope = "client";
  std::optional<std::string> name = p.string("client");
  if (!name) {
    scope = "project";
    name = p.string("project");
  }
  const auto humanRate = p.string("human_rate");
  const auto agentMode = p.string("agent_mode");
  const auto agentRate = p.string("agent_rate");
  const auto markup = p.string("markup");
  const auto cap = p.string("cap");
  Billing::saveTerms(db, scope, name, humanRate, agentMode, agentRate, markup, cap);
  return Billing::termsListing(db);
}

JSON setExchangeRate(const JSON& params, Database& db, const OperationContext&) {
  Billing::setExchangeRate(db, Params{params}.string("rate"));
  return Billing::termsListing(db);
}

JSON billingSummary(const JSON& params, Database& db, const OperationContext&) {
  const PeriodRequest request = period(Params{params}, "month");
  const EntryStore::RepoLookup repos = EntryStore::cachedRepos();
  const EntryStore::Scope scope = EntryStore::scope(db, request.start, request.end, request.period, repos);
  const Catalog catalog(db);
  return Billing::summary(db, scope.entries, catalog, repos, Billing::Span{scope.since, scope.until});
}

// The parameters of both usage report operations, read in order before the ledger is touched.
JSON usageReportOf(const JSON& params, Database& db) {
  const Params p{params};
  const PeriodRequest request = period(p, "week");
  const auto project = p.string("project");
  const auto client = p.string("client");
  const auto task = p.string("task");
  return Reports::report(db, request.start, request.end, request.period, project, client, task, EntryStore::cachedRepos());
}

JSON usageReport(const JSON& params, Database& db, const OperationContext&) { return usageReportOf(params, db); }

JSON usageReportText(const JSON& params, Database& db, const OperationContext&) {
  return Reports::render(usageReportOf(params, db)) + "\n";
}

JSON reviewUnassigned(const JSON& params, Database& db, const OperationContext&) {
  const PeriodRequest request = period(Params{params}, "week");
  return Reports::review(db, request.start, request.end, request.period);
}

// "database" replaces a member the builder may have written, else comes last.
JSON getSnapshot(const JSON& params, Database& db, const OperationContext& context) {
  const Params p{params};
  const PeriodRequest request = period(p, "week");
  JSON document = Desktop::snapshot(db, request.start, request.end, request.period, p.boolean("with_human_time"));
  document.set("database", context.databasePath);
  return document;
}

JSON exportEntries(const JSON& params, Database& db, const OperationContext&) {
  const Params p{params};
  const PeriodRequest request = period(p, "week");
  const auto project = p.string("project");
  const auto client = p.string("client");
  return Desktop::exportCSV(db, request.start, request.end, request.period, project, client);
}

// The report rows' parameters, read in one order for both forms of the operation.
struct ReportRowsRequest {
  explicit ReportRowsRequest(const Params& p)
      : range(period(p, "month")), client(p.string("client")), projects(p.strings("project")) {}

  PeriodRequest range;
  std::optional<std::string> client;
  std::optional<std::vector<std::string>> projects;
};

JSON reportRows(const JSON& params, Database& db, const OperationContext&) {
  const ReportRowsRequest request{Params{params}};
  const PeriodRequest& range = request.range;
  return ReportRows::build(db, range.start, range.end, range.period, request.client, request.projects);
}

void writeReportRows(const JSON& params, Database& db, const OperationContext&, const EngineOperation::Pieces& pieces) {
  const ReportRowsRequest request{Params{params}};
  const PeriodRequest& range = request.range;
  ReportRows::write(db, range.start, range.end, range.period, request.client, request.projects, pieces);
}

// The provider is checked as soon as it is read, before the other parameters.
JSON assignGroup(const JSON& params, Database& db, const OperationContext&) {
  const Params p{params};
  const std::string target = p.required("target");
  Desktop::GroupKey group;
  group.provider = Store::harnessID(p.required("provider"));
  group.folder = p.string("folder");
  group.branch = p.string("branch");
  group.project = p.string("project");
  group.task = p.string("task");
  const std::string start = p.required("start");
  const std::string end = p.required("end");
  const bool saveFolder = p.boolean("save_folder");
  return Desktop::assignGroup(db, target, group, start, end, saveFolder);
}

// The limit is checked before the range and the filters are read after it,
// so a bad limit is the error reported whatever else is wrong.
JSON listEntries(const JSON& params, Database& db, const OperationContext&) {
  const Params p{params};
  const std::int64_t limit = p.integer("limit").value_or(50);
  if (limit < 1) throw EngineError::invalid("Limit must be positive");
  const PeriodRequest request = period(p, "week");
  EntryStore::Scope scope = EntryStore::scope(db, request.start, request.end, request.period);
  const auto project = p.string("project");
  const bool unassigned = p.boolean("unassigned");
  std::vector<const Entry*> kept;
  for (const Entry& entry : scope.entries) {
    if ((!project || pyEqual(entry.project, project)) && (!unassigned || !entry.project)) kept.push_back(&entry);
  }
  JSON listed = JSON::array();
  const std::size_t first = kept.size() > static_cast<std::size_t>(limit) ? kept.size() - limit : 0;
  for (std::size_t i = first; i < kept.size(); ++i) listed.append(kept[i]->json());
  scope.bounds.set("entry_count", static_cast<std::int64_t>(kept.size()));
  scope.bounds.set("entries", std::move(listed));
  return scope.bounds;
}

// The hours are checked before "active" is read.
JSON usageBlocks(const JSON& params, Database& db, const OperationContext&) {
  const Params p{params};
  const std::int64_t hours = p.integer("hours").value_or(24);
  if (hours < 1 || hours > 8784) throw EngineError::invalid("Hours must be between 1 and 8784");
  const bool active = p.boolean("active");
  return Blocks::usageBlocks(db, hours, active, now());
}

JSON getDay(const JSON& params, Database& db, const OperationContext&) {
  const Params p{params};
  const auto day = p.string("day");
  return Desktop::dayTimeline(db, day, p.boolean("with_human_time"));
}

}  // namespace

const std::vector<EngineOperation>& all() {
  static const std::vector<EngineOperation> operations = {
      {"list_billing_terms", "Billing terms of clients and projects.", Effect::read, listBillingTerms},
      {"set_billing_terms", "Replace a client's or project's billing terms.", Effect::config, setBillingTerms},
      {"set_exchange_rate", "Ledger currency per US dollar for usage billing.", Effect::config, setExchangeRate},
      {"billing_summary", "Invoice lines for a period.", Effect::read, billingSummary},
      {"usage_report", "Time, agent usage and expenses for a period.", Effect::read, usageReport},
      {"usage_report_text", "The period report as text.", Effect::read, usageReportText},
      {"review_unassigned", "Imported usage without a project.", Effect::read, reviewUnassigned},
      {"get_snapshot", "Usage and project data for the desktop app.", Effect::read, getSnapshot},
      {"export_entries", "Time, usage and costs as CSV.", Effect::read, exportEntries},
      {"report_rows", "Billing report rows that add up to the invoice.", Effect::read, reportRows, writeReportRows},
      {"assign_group", "Assign a group of agent entries in a time range.", Effect::reversible, assignGroup},
      {"list_entries", "Captured entries with their ids, for corrections.", Effect::read, listEntries},
      {"usage_blocks", "Agent usage in five-hour windows, with burn rate.", Effect::read, usageBlocks},
      {"get_day", "One day's activity blocks, agent threads and billing blocks.", Effect::read, getDay},
  };
  return operations;
}

PeriodRequest period(const Params& params, std::string_view defaultPeriod) {
  auto start = params.string("start");
  auto end = params.string("end");
  auto chosen = params.string("period");
  return {std::move(start), std::move(end), chosen ? std::move(*chosen) : std::string(defaultPeriod)};
}

}  // namespace pendrel::ReportOperations
