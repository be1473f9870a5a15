#include "app/ui/menubar/core/usage_windows.h"

#include "core/engine/base/json.h"

namespace pendrel {

void read(const Decoding::Value& value, UsageWindow::BurnRate& out) {
  const Decoding::Fields fields(value);
  out.tokensPerMinute = fields.required<std::int64_t>("tokensPerMinute");
  out.apiValueUsdPerHour = fields.required<std::string>("apiValueUsdPerHour");
}

void read(const Decoding::Value& value, UsageWindow::Projection& out) {
  const Decoding::Fields fields(value);
  out.totalTokens = fields.required<std::int64_t>("totalTokens");
  out.apiValueUsd = fields.required<std::string>("apiValueUsd");
}

void read(const Decoding::Value& value, UsageWindow& out) {
  const Decoding::Fields fields(value);
  out.provider = fields.required<std::string>("provider");
  out.start = fields.required<double>("start");
  out.end = fields.required<double>("end");
  out.totalTokens = fields.required<std::int64_t>("totalTokens");
  out.apiValueUsd = fields.required<std::string>("apiValueUsd");
  out.tokensWithoutApiPrice = fields.required<std::int64_t>("tokensWithoutApiPrice");
  out.burnRate = fields.optional<UsageWindow::BurnRate>("burnRate");
  out.projection = fields.optional<UsageWindow::Projection>("projection");
}

void read(const Decoding::Value& value, PlanLimit::Window& out) {
  const Decoding::Fields fields(value);
  out.name = fields.required<std::string>("name");
  out.windowMinutes = fields.optional<std::int64_t>("windowMinutes");
  out.usedPercent = fields.required<double>("usedPercent");
  out.resetsAt = fields.optional<double>("resetsAt");
}

void read(const Decoding::Value& value, PlanLimit& out) {
  const Decoding::Fields fields(value);
  out.provider = fields.required<std::string>("provider");
  out.planType = fields.optional<std::string>("planType");
  out.windows = fields.required<std::vector<PlanLimit::Window>>("windows");
}

void read(const Decoding::Value& value, UsageWindows& out) {
  const Decoding::Fields fields(value);
  out.blocks = fields.required<std::vector<UsageWindow>>("blocks");
  out.planLimits = fields.optional<std::vector<PlanLimit>>("planLimits");
}

std::string UsageWindow::id() const { return provider + "-" + JSON::pythonFloat(start); }

UsageWindows decodeUsageWindows(std::string_view bytes) {
  return Decoding::decode<UsageWindows>(bytes, Decoding::Keys::snakeCase);
}

}  // namespace pendrel
