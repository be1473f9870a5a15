// Price, subscription and billing records: their strict reading and the terms look-ups.
#include "app/model/core/billing_records.h"

#include <algorithm>

namespace pendrel {
namespace {

std::optional<BillingTerms> named(const std::vector<BillingTerms>& terms, std::string_view name) {
  const auto found =
      std::find_if(terms.begin(), terms.end(), [&](const BillingTerms& item) { return item.name == name; });
  return found == terms.end() ? std::nullopt : std::optional(*found);
}

}  // namespace

const BillingTerms BillingTerms::empty{};

std::optional<BillingTerms> BillingTermsListing::client(std::string_view name) const { return named(clients, name); }
std::optional<BillingTerms> BillingTermsListing::project(std::string_view name) const { return named(projects, name); }

void read(const Decoding::Value& value, ModelPrice& out) {
  const Decoding::Fields fields(value);
  out.provider = fields.required<std::string>("provider");
  out.model = fields.required<std::string>("model");
  out.prices = fields.optional<Tokens>("prices");
  out.openrouterModel = fields.optional<std::string>("openrouterModel");
}

void read(const Decoding::Value& value, Subscription& out) {
  const Decoding::Fields fields(value);
  out.name = fields.required<std::string>("name");
  out.monthly = fields.required<std::string>("monthly");
  out.provider = fields.optional<std::string>("provider");
}

void read(const Decoding::Value& value, Subscriptions& out) {
  const Decoding::Fields fields(value);
  out.plans = fields.required<std::vector<Subscription>>("plans");
  out.monthlyTotal = fields.required<std::string>("monthlyTotal");
}

void read(const Decoding::Value& value, Appearance& out) {
  const Decoding::Fields fields(value);
  out.scope = fields.required<std::string>("scope");
  out.name = fields.required<std::string>("name");
  out.color = fields.optional<std::string>("color");
  out.icon = fields.optional<std::string>("icon");
}

void read(const Decoding::Value& value, BillingSummary::Line& out) {
  const Decoding::Fields fields(value);
  out.item = fields.required<std::string>("item");
  out.hours = fields.optional<std::string>("hours");
  out.rate = fields.optional<std::string>("rate");
  out.apiUsd = fields.optional<std::string>("apiUsd");
  out.markup = fields.optional<std::string>("markup");
  out.tokensWithoutApiPrice = fields.optional<std::int64_t>("tokensWithoutApiPrice");
  out.amount = fields.optional<std::string>("amount");
}

void read(const Decoding::Value& value, BillingSummary::ProjectBill& out) {
  const Decoding::Fields fields(value);
  out.project = fields.required<std::string>("project");
  out.agentMode = fields.required<std::string>("agentMode");
  out.lines = fields.required<std::vector<BillingSummary::Line>>("lines");
  out.subtotal = fields.required<std::string>("subtotal");
}

void read(const Decoding::Value& value, BillingSummary::ClientBill& out) {
  const Decoding::Fields fields(value);
  out.client = fields.optional<std::string>("client");
  out.projects = fields.required<std::vector<BillingSummary::ProjectBill>>("projects");
  out.monthlyCap = fields.optional<std::string>("monthlyCap");
  out.capReduction = fields.optional<std::string>("capReduction");
  out.total = fields.required<std::string>("total");
}

void read(const Decoding::Value& value, BillingSummary& out) {
  const Decoding::Fields fields(value);
  out.currency = fields.required<std::string>("currency");
  out.usdExchangeRate = fields.optional<std::string>("usdExchangeRate");
  out.needsExchangeRate = fields.required<bool>("needsExchangeRate");
  out.missingHumanRate = fields.required<bool>("missingHumanRate");
  out.clients = fields.required<std::vector<BillingSummary::ClientBill>>("clients");
  out.total = fields.required<std::string>("total");
}

void read(const Decoding::Value& value, BillingTerms& out) {
  const Decoding::Fields fields(value);
  out.name = fields.optional<std::string>("name");
  out.humanRate = fields.optional<std::string>("humanRate");
  out.agentMode = fields.optional<std::string>("agentMode");
  out.agentRate = fields.optional<std::string>("agentRate");
  out.usageMarkup = fields.optional<std::string>("usageMarkup");
  out.monthlyCap = fields.optional<std::string>("monthlyCap");
}

void read(const Decoding::Value& value, BillingTermsListing& out) {
  const Decoding::Fields fields(value);
  out.clients = fields.required<std::vector<BillingTerms>>("clients");
  out.projects = fields.required<std::vector<BillingTerms>>("projects");
  out.usdExchangeRate = fields.optional<std::string>("usdExchangeRate");
}

}  // namespace pendrel
