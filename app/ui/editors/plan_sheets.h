// The sheets of the pricing settings: a model's manual token prices, and adding, editing or removing a monthly plan.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/model/core/billing_records.h"

class QWidget;

namespace pendrel {

class CompactSheet;
class LedgerModel;

// The four normalised prices (uncached input, cache reads, cache writes,
// output), once per press of "Save prices".
using PricesSave = std::function<void(std::vector<std::string> prices)>;
// The plan's name, its monthly fee (nothing asks for removal) and the provider ("" for none).
using PlanHandBack = std::function<void(std::string name, std::optional<std::string> monthly, std::string provider)>;

// Each sheet only hands back and never closes itself; its save stays disabled
// while the model is busy. `currency` is the ledger's code.
CompactSheet* priceEditor(LedgerModel& model, const ModelPrice& price, const std::string& currency, PricesSave save,
                          QWidget* parent = nullptr);
// Adds a plan without `plan`, else edits it; "Remove" appears only then.
CompactSheet* subscriptionEditor(LedgerModel& model, const std::optional<Subscription>& plan,
                                 const std::string& currency, PlanHandBack save, QWidget* parent = nullptr);

}  // namespace pendrel
