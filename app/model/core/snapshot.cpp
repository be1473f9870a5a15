// Snapshot: its strict reading, the unassigned activities, the range label and the range arguments.
#include "app/model/core/snapshot.h"

#include <array>

#include "core/engine/base/day.h"

namespace pendrel {
namespace {

constexpr std::array<const char*, 12> months = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

std::optional<Day> parsedDay(std::string_view text) {
  const auto day = Day::fields(text);
  return day && day->isValid() ? day : std::nullopt;
}

// "Mar 5": the abbreviated month, a blank and the day without a leading zero.
std::string monthDay(const Day& day) { return std::string(months[day.month - 1]) + " " + std::to_string(day.day); }

// The year in at least four digits.
std::string year(const Day& day) {
  std::string digits = std::to_string(day.year);
  return std::string(digits.size() < 4 ? 4 - digits.size() : 0, '0') + digits;
}

}  // namespace

std::vector<Activity> Snapshot::unassigned() const {
  std::vector<Activity> out;
  for (const Activity& item : activity) {
    if (!item.project) out.push_back(item);
  }
  return out;
}

std::string Snapshot::dateLabel() const {
  const auto first = parsedDay(start);
  const auto end = parsedDay(endExclusive);
  if (!first || !end || end->ordinal() <= 1) return start;
  const Day last = end->adding(-1);
  std::string label = monthDay(*first);
  if (year(*first) != year(last)) label += ", " + year(*first);
  return label + " \u2013 " + monthDay(last) + ", " + year(last);
}

std::vector<std::string> Snapshot::range() const { return {"--start", start, "--end", endExclusive}; }

void read(const Decoding::Value& value, Snapshot& out) {
  const Decoding::Fields fields(value);
  out.start = fields.required<std::string>("start");
  out.endExclusive = fields.required<std::string>("endExclusive");
  out.timezone = fields.required<std::string>("timezone");
  out.currency = fields.required<std::string>("currency");
  out.database = fields.required<std::string>("database");
  out.totals = fields.required<Summary>("totals");
  out.dailyHumanMillis = fields.required<std::map<std::string, double, std::less<>>>("dailyHumanMillis");
  out.unassignedFocusMillis = fields.required<double>("unassignedFocusMillis");
  out.activity = fields.required<std::vector<Activity>>("activity");
  out.clients = fields.required<std::vector<std::string>>("clients");
  out.selfClient = fields.optional<std::string>("selfClient");
  out.projects = fields.required<std::vector<Project>>("projects");
  out.projectTotals = fields.required<std::map<std::string, Summary, std::less<>>>("projectTotals");
  out.models = fields.required<std::vector<ModelPrice>>("models");
  out.subscriptions = fields.required<Subscriptions>("subscriptions");
  out.billing = fields.optional<BillingSummary>("billing");
  out.billingTerms = fields.optional<BillingTermsListing>("billingTerms");
  out.togglAccount = fields.optional<TogglAccount>("togglAccount");
  out.appearance = fields.optional<std::vector<Appearance>>("appearance");
  out.apiPricesFetchedAt = fields.optional<double>("apiPricesFetchedAt");
  out.openrouterAccount = fields.optional<OpenRouterAccount>("openrouterAccount");
  out.providerUsage = fields.optional<std::vector<ProviderUsage::Account>>("providerUsage");
}

}  // namespace pendrel
