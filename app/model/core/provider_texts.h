// The texts the provider views show of each AI provider: what its usage card reports, how to get its credential, where its keys live.
#pragma once

#include <string_view>

#include "core/billing/provider_usage.h"

namespace pendrel {

// "Reported usage for assigned keys", ...: what the provider's figures mean.
std::string_view usageDescription(AIProvider provider);
// How to make a credential the usage can be read with.
std::string_view connectionInstructions(AIProvider provider);
// The provider's own https page where its keys are managed: a fixed address.
std::string_view keysURL(AIProvider provider);

}  // namespace pendrel
