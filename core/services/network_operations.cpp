// NetworkOperations: parameters, credential and clock of each network operation, handed to the code that does the work.
#include "core/services/network_operations.h"

#include <cstdlib>

#include "core/engine/base/day.h"
#include "core/engine/base/error.h"
#include "core/engine/base/params.h"
#include "core/engine/base/values.h"
#include "core/platform/unicode.h"
#include "core/services/openrouter_activity.h"
#include "core/services/prices.h"
#include "core/services/toggl.h"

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

JSON linkToggl(const JSON& params, Database& db, const OperationContext& context) {
  const std::string key = secret(params, context, std::nullopt);
  return Toggl::link(db, key, Params{params}.integer("workspace"));
}

JSON chooseTogglWorkspace(const JSON& params, Database& db, const OperationContext&) {
  const std::optional<std::int64_t> id = Params{params}.integer("id");
  if (!id) throw EngineError::invalid("id is required");
  return Toggl::chooseWorkspace(db, *id);
}

JSON unlinkToggl(const JSON&, Database& db, const OperationContext&) {
  Toggl::unlink(db);
  return nullptr;
}

JSON listTogglProjects(const JSON& params, Database&, const OperationContext& context) {
  return Toggl::projects(secret(params, context, std::nullopt));
}

JSON importToggl(const JSON& params, Database& db, const OperationContext& context) {
  const std::string key = secret(params, context, std::nullopt);
  const Params read{params};
  const std::optional<std::int64_t> source = read.integer("source");
  if (!source) throw EngineError::invalid("source is required");
  const std::string project = read.required("project");
  const std::string start = read.required("start");
  const std::string end = read.required("end");
  return Toggl::importTime(db, key, *source, project, start, end);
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
      {"link_toggl", "Verify a Toggl Track token and remember the connected account.", Effect::external, linkToggl},
      {"choose_toggl_workspace", "Choose the Toggl Track workspace to read.", Effect::config, chooseTogglWorkspace},
      {"unlink_toggl", "Forget the connected Toggl Track account.", Effect::config, unlinkToggl},
      {"list_toggl_projects", "Toggl Track projects the token can read.", Effect::external, listTogglProjects},
      {"import_toggl", "Import completed Toggl Track time of one Toggl project into a local project.", Effect::external,
       importToggl},
  };
  return operations;
}

}  // namespace pendrel::NetworkOperations
