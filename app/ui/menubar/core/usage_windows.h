// UsageWindows: the active five-hour usage windows and the providers' plan limits, read from "blocks --active".
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/model/core/decoding.h"

namespace pendrel {

// One five-hour window of one provider. Money stays the decimal text the document wrote.
struct UsageWindow {
  struct BurnRate {
    std::int64_t tokensPerMinute = 0;
    std::string apiValueUsdPerHour{};
  };
  struct Projection {
    std::int64_t totalTokens = 0;
    std::string apiValueUsd{};
  };

  std::string provider{};
  double start = 0;
  double end = 0;
  std::int64_t totalTokens = 0;
  std::string apiValueUsd{};
  std::int64_t tokensWithoutApiPrice = 0;
  std::optional<BurnRate> burnRate{};
  std::optional<Projection> projection{};

  // The provider, "-" and the start as the shortest text that reads back, whole numbers with ".0".
  std::string id() const;
};

// The limits one provider reported on its last request.
struct PlanLimit {
  struct Window {
    std::string name{};
    std::optional<std::int64_t> windowMinutes{};
    double usedPercent = 0;
    std::optional<double> resetsAt{};
  };

  std::string provider{};
  std::optional<std::string> planType{};
  std::vector<Window> windows{};

  const std::string& id() const { return provider; }
};

// The whole document.
struct UsageWindows {
  std::vector<UsageWindow> blocks{};
  std::optional<std::vector<PlanLimit>> planLimits{};
};

// Snake-case keys; money only as JSON strings; whole numbers never fractional;
// null counts as missing for the optional fields; extra keys are ignored. Any
// fault anywhere fails the whole document.
void read(const Decoding::Value& value, UsageWindow::BurnRate& out);
void read(const Decoding::Value& value, UsageWindow::Projection& out);
void read(const Decoding::Value& value, UsageWindow& out);
void read(const Decoding::Value& value, PlanLimit::Window& out);
void read(const Decoding::Value& value, PlanLimit& out);
void read(const Decoding::Value& value, UsageWindows& out);

// The command's output read as UsageWindows; throws DecodingError.
UsageWindows decodeUsageWindows(std::string_view bytes);

}  // namespace pendrel
