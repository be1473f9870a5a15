// Focus activity details: storing a block's details, ranking titles and sites, and deleting by scope.
#include "core/tracking/details.h"

#include <limits>
#include <map>
#include <utility>

#include "core/engine/base/error.h"
#include "core/engine/ledger/settings.h"
#include "core/engine/base/text.h"
#include "core/platform/unicode.h"

namespace pendrel::Focus {
namespace {

constexpr std::size_t maxTitleCharacters = 300;
constexpr std::size_t maxAddressCharacters = 512;
constexpr std::size_t maxDeletedBlocks = 1000;

const char* const chooseScope = "Choose all, some blocks, or a period";

bool isWebAddress(std::string_view address) {
  return address.starts_with("https://") || address.starts_with("http://");
}

// The address without user name and password: a signed-in link must not
// leave a credential in the ledger.
std::string withoutUserInfo(std::string_view address) {
  const std::size_t authority = address.find("://") + 3;
  const std::size_t path = std::min(address.find('/', authority), address.size());
  const std::size_t at = address.substr(authority, path - authority).rfind('@');
  if (at == std::string_view::npos) return std::string(address);
  return std::string(address.substr(0, authority)) + std::string(address.substr(authority + at + 1));
}

// What of a recorded address may be kept: no query or fragment, no user
// information, at most 512 characters, and only http or https; else "".
std::string keptAddress(const JSON& value) {
  std::string_view address = value.string() ? std::string_view(*value.string()) : std::string_view();
  address = address.substr(0, address.find_first_of("?#"));
  const std::string cleaned = isWebAddress(address) ? withoutUserInfo(address) : std::string(address);
  const std::string_view cut = unicode::graphemePrefix(cleaned, maxAddressCharacters);
  return isWebAddress(cut) ? std::string(cut) : std::string();
}

std::string keptTitle(const JSON& value) {
  const std::string title = value.string() ? pythonStripped(*value.string()) : std::string();
  return std::string(unicode::graphemePrefix(title, maxTitleCharacters));
}

JSON ranked(Database& db, const std::string& sql, const SQLParameters& values, std::int64_t limit) {
  SQLParameters parameters = values;
  parameters.emplace_back(limit);
  JSON::Array rows;
  for (const Row& row : db.query(sql, parameters)) rows.push_back(row.object());
  return JSON(std::move(rows));
}

}  // namespace

bool keepsDetails(Database& db) { return Store::setting(db, detailsSetting, "0") == "1"; }

void setKeepDetails(Database& db, bool keep) { Store::setSetting(db, detailsSetting, keep ? "1" : "0"); }

void storeDetails(Database& db, const std::string& block, const JSON& details) {
  const JSON::Array* items = details.arrayValue();
  if (!items || items->size() > maxDetails) {
    throw EngineError::invalid("Expected up to " + std::to_string(maxDetails) + " activity details");
  }
  // Keyed by the pair itself, so that no title can run into an address.
  std::map<std::pair<std::string, std::string>, std::int64_t> totals;
  for (const JSON& item : *items) {
    const JSON& millis = item["millis"];
    if (!item.pairs() || millis.kind() != JSON::Kind::integer || *millis.intValue() < 0) {
      throw EngineError::invalid("Invalid activity detail");
    }
    std::string title = keptTitle(item["title"]);
    std::string address = keptAddress(item["address"]);
    if (title.empty() && address.empty()) continue;
    std::int64_t& total = totals[{std::move(title), std::move(address)}];
    if (*millis.intValue() > std::numeric_limits<std::int64_t>::max() - total) {
      throw EngineError::invalid("Invalid activity detail");
    }
    total += *millis.intValue();
  }
  db.execute("DELETE FROM focus_details WHERE block_id = ?", {block});
  for (const auto& [key, millis] : totals) {
    db.execute("INSERT INTO focus_details VALUES (?, ?, ?, ?)", {block, key.first, key.second, millis});
  }
}

TopDetails topDetails(Database& db, std::string_view condition, const SQLParameters& values, std::int64_t limit) {
  const std::string from =
      " FROM focus_details JOIN focus_blocks ON focus_blocks.id = focus_details.block_id ";
  return {ranked(db,
                 "SELECT title, sum(millis) AS millis" + from + "WHERE title != '' AND " + std::string(condition) +
                     " GROUP BY title ORDER BY millis DESC, title LIMIT ?",
                 values, limit),
          ranked(db,
                 "SELECT address, sum(millis) AS millis" + from + "WHERE address != '' AND " +
                     std::string(condition) + " GROUP BY address ORDER BY millis DESC, address LIMIT ?",
                 values, limit)};
}

std::int64_t deleteDetails(Database& db, bool all, const std::optional<std::vector<std::string>>& blocks,
                           std::optional<std::int64_t> since, std::optional<std::int64_t> until) {
  if (all) {
    if (blocks || since) throw EngineError::invalid(chooseScope);
    return db.execute("DELETE FROM focus_details");
  }
  if (blocks) {
    if (blocks->empty() || blocks->size() > maxDeletedBlocks || since) {
      throw EngineError::invalid("Give between 1 and 1,000 block IDs, without a period");
    }
    std::int64_t deleted = 0;
    for (const std::string& block : *blocks) {
      deleted += db.execute("DELETE FROM focus_details WHERE block_id = ?", {block});
    }
    return deleted;
  }
  if (!since || !until) throw EngineError::invalid(chooseScope);
  return db.execute(
      "DELETE FROM focus_details WHERE block_id IN (SELECT id FROM focus_blocks WHERE ended_at > ? AND started_at < ?)",
      {*since, *until});
}

}  // namespace pendrel::Focus
