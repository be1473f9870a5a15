// The subscriptions section's texts.
#pragma once

#include <string>
#include <string_view>

namespace pendrel::PlanTexts {

// The plans' monthly total in the currency, then " / month".
std::string monthlyTotal(std::string_view total, std::string_view currency, std::string_view locale);
// What a plan's "Edit…" reads out: "Edit " and the plan's name.
std::string editLabel(std::string_view name);

}  // namespace pendrel::PlanTexts
