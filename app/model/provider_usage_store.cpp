// The stand-in store that keeps no provider usage.
#include "app/model/provider_usage_store.h"

namespace pendrel {
namespace {

class NoProviderUsage final : public ProviderUsageStore {
 public:
  void read(AIProvider, std::optional<std::string>, bool, bool, Done done) override { done(nullptr); }
  void clear(AIProvider, Done done) override { done(nullptr); }
};

}  // namespace

std::shared_ptr<ProviderUsageStore> ProviderUsageStore::none() { return std::make_shared<NoProviderUsage>(); }

}  // namespace pendrel
