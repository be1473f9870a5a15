// Provider usage accounts: strict reading, amounts kept as the exact decimals they were written as.
#include "app/model/core/provider_usage_account.h"

namespace pendrel {

void read(const Decoding::Value& value, PyDecimal& out) {
  std::optional<PyDecimal> number;
  if (const auto written = value.json.decimalText()) {
    number = PyDecimal::fromText(*written);
  } else if (value.json.kind() == JSON::Kind::integer || value.json.kind() == JSON::Kind::real) {
    number = PyDecimal::fromJSON(value.json);
  }
  if (!number) value.where.fail("must be a number");
  out = *std::move(number);
}

void read(const Decoding::Value& value, AIProvider& out) {
  std::string text;
  read(value, text);
  const auto provider = parseProvider(text);
  if (!provider) value.where.fail("must be openrouter, fal, higgsfield, replicate or ollama");
  out = *provider;
}

namespace ProviderUsage {

void read(const Decoding::Value& value, Metrics& out) {
  const Decoding::Fields fields(value);
  out.spend = fields.required<Decimals>("spend");
  out.quantities = fields.required<Decimals>("quantities");
  out.hasUnpricedUsage = fields.required<bool>("hasUnpricedUsage");
}

void read(const Decoding::Value& value, Line& out) {
  const Decoding::Fields fields(value);
  out.id = fields.required<std::string>("id");
  out.name = fields.required<std::string>("name");
  out.project = fields.optional<std::string>("project");
  out.client = fields.optional<std::string>("client");
  out.metrics = fields.required<Metrics>("metrics");
}

void read(const Decoding::Value& value, Account& out) {
  const Decoding::Fields fields(value);
  out.provider = fields.required<AIProvider>("provider");
  out.from = fields.optional<std::string>("from");
  out.until = fields.optional<std::string>("until");
  out.fetchedAt = fields.required<double>("fetchedAt");
  out.totals = fields.required<Metrics>("totals");
  out.models = fields.required<std::vector<Line>>("models");
  out.keys = fields.required<std::vector<Line>>("keys");
  out.unassigned = fields.required<Metrics>("unassigned");
  out.balance = fields.optional<Decimals>("balance");
}

}  // namespace ProviderUsage
}  // namespace pendrel
