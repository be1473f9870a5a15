// NetworkOperations: parameters, credential and clock of each network operation, handed to the code that does the work.
#include "core/services/network_operations.h"

#include <cstdlib>

#include "core/engine/base/day.h"
#include "core/engine/base/params.h"
#include "core/engine/base/values.h"
#include "core/platform/unicode.h"
#include "core/services/openrouter_activity.h"
#include "core/services/prices.h"

namespace pendrel::NetworkOperations {
namespace {

constexpr std::size_t secretCharacters = 1024;

JSON refreshPrices(const JSON& params, Database& db, const OperationContext&) {
  const bool ifStale = Params{params}.boolean("if_stale");
  return Prices::refresh(db, ifStale, floorDiv(ReportOperations::now(), 1000));
}

JSON syncOpenRouter(const JSON& params, Database& db, const OperationContext& context) {
  const std::string key = secret(params, context, "OPENROUTER_MANAGEMENT_KEY");
  return OpenRouterActivity::refresh(db, key, ReportOperations::now());
}

JSON clearOpenRouter(const JSON&, Database& db, const OperationContext&) {
  OpenRouterActivity::clear(db);
  return nullptr;
}

}  // namespace

std::string secret(const JSON& params, const OperationContext& context,
                   const std::optional<std::string_view>& environment) {
  if (std::optional<std::string> key = Params{params}.string("key")) return *std::move(key);
  if (context.input) {
    const std::string text = unicode::decodeLossy(*context.input);
    return std::string(unicode::graphemePrefix(text, secretCharacters));
  }
  if (environment) {
    const char* value = std::getenv(std::string(*environment).c_str());
    return value ? value : "";
  }
  return "";
}

const std::vector<EngineOperation>& all() {
  static const std::vector<EngineOperation> operations = {
      {"refresh_prices", "Cache public OpenRouter token prices in USD.", Effect::external, refreshPrices},
      {"sync_openrouter", "Read the last 30 complete days of OpenRouter account activity.", Effect::external,
       syncOpenRouter},
      {"clear_openrouter", "Clear locally cached OpenRouter account activity.", Effect::config, clearOpenRouter},
  };
  return operations;
}

}  // namespace pendrel::NetworkOperations
