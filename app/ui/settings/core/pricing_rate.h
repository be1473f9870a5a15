// The exchange-rate field: whether it is shown, the rate typed into it as the command reads it, and when Save may run.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "app/model/core/billing_records.h"

namespace pendrel::PricingRate {

// Only a ledger in another currency than exactly "USD" converts usage prices.
bool shown(std::string_view currency);

// The stored rate, the empty text when the listing or its rate is absent.
std::string stored(const BillingTermsListing* listing);

// The field's text without surrounding white space and line breaks, every "," made ".".
std::string entered(std::string_view fieldText);

// Whether the whole text reads as a floating-point number (C locale, no
// leading space) above 0: "1e3", "+1" and "inf" do, "nan" and "0" do not.
bool positiveNumber(const std::string& text);

// Save waits while the model is busy, while the entered rate is the stored
// one, and while a non-empty entered rate is no positive number. An empty
// one clears a stored rate; the upper bound is the command's to check.
bool canSave(bool busy, const std::string& entered, const std::string& stored);

}  // namespace pendrel::PricingRate
