// The provider texts, one row per provider in declaration order.
#include "app/model/core/provider_texts.h"

#include <array>

namespace pendrel {
namespace {

struct Texts {
  std::string_view usage;
  std::string_view instructions;
  std::string_view keys;
};

constexpr std::array<Texts, allProviders.size()> texts{{
    {"Reported usage for assigned keys", "Use a management key with activity and API-key listing access.",
     "https://openrouter.ai/settings/management-keys"},
    {"Model API usage after discounts",
     "Create a key with the BILLING preset in the fal workspace you want to track.", "https://fal.ai/dashboard/keys"},
    {"Estimated API cost for completed generations",
     "Use a dedicated key from Higgsfield Console. The usage API is documented under Enterprise. Keys appear here "
     "once they have completed generations in the synced period.",
     "https://cloud.higgsfield.ai"},
    {"Prediction history and processing time",
     "Use a token for the Replicate user or organization you want to track. Prediction history is account-wide.",
     "https://replicate.com/account/api-tokens"},
    {"Cloud usage value, including usage covered by your plan",
     "Create a cloud API key. Pendrel reads your own cloud usage and available credits.",
     "https://ollama.com/settings/keys"},
}};

const Texts& of(AIProvider provider) { return texts[static_cast<std::size_t>(provider)]; }

}  // namespace

std::string_view usageDescription(AIProvider provider) { return of(provider).usage; }
std::string_view connectionInstructions(AIProvider provider) { return of(provider).instructions; }
std::string_view keysURL(AIProvider provider) { return of(provider).keys; }

}  // namespace pendrel
