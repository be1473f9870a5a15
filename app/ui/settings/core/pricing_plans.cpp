// The subscriptions section's texts.
#include "app/ui/settings/core/pricing_plans.h"

#include "app/model/core/display_format.h"

namespace pendrel::PlanTexts {

std::string monthlyTotal(std::string_view total, std::string_view currency, std::string_view locale) {
  return costText(total, currency, locale) + " / month";
}

std::string editLabel(std::string_view name) { return "Edit " + std::string(name); }

}  // namespace pendrel::PlanTexts
