// ReportRows: the row record and its JSON form, the cent-exact share, the billable test, day pieces and descriptions.
#include <algorithm>
#include <iterator>
#include <numeric>

#include "core/billing/report_rows.h"
#include "core/billing/report_tokens.h"
#include "core/billing/usage.h"
#include "core/engine/base/text.h"
#include "core/platform/unicode.h"

namespace pendrel::ReportRows {
namespace {

JSON money(const std::optional<std::int64_t>& cents) { return cents ? JSON(PyDecimal::money(*cents)) : JSON(); }

JSON moved(std::optional<std::string>& text) { return text ? JSON(std::move(*text)) : JSON(); }

JSON moved(std::vector<std::string>& texts) {
  return JSON(JSON::Array(std::make_move_iterator(texts.begin()), std::make_move_iterator(texts.end())));
}

}  // namespace

Line::Line(const Entry& entry, std::string who, const Day& day)
    : who(std::move(who)),
      date(day.iso()),
      client(entry.client),
      project(entry.project),
      projectKind(entry.projectKind),
      task(nonEmpty(entry.task)) {}

// Built pair by pair: an initialiser list would copy every value once more.
JSON Line::json() && {
  JSON::Object pairs;
  pairs.reserve(25);
  const auto put = [&](const char* key, JSON value) { pairs.emplace_back(key, std::move(value)); };
  put("id", moved(id));
  put("who", std::move(who));
  put("date", std::move(date));
  put("started_at", JSON::optional(startedAt));
  put("ended_at", JSON::optional(endedAt));
  put("client", moved(client));
  put("project", moved(project));
  put("project_kind", moved(projectKind));
  put("task", moved(task));
  put("tags", moved(tags));
  put("description", std::move(description));
  put("provider", moved(provider));
  put("models", moved(models));
  put("thread", moved(thread));
  put("millis", millis);
  put("billed_millis", billedMillis);
  put("tokens", Reports::tokensJSON(tokens));
  put("api_usd", moved(apiUSD));
  put("tokens_without_api_price", tokensWithoutAPIPrice);
  put("agent_mode", moved(agentMode));
  put("rate", moved(rate));
  put("time_amount", money(timeAmount));
  put("usage_amount", money(usageAmount));
  put("amount", moved(amount));
  put("reimbursable", reimbursable);
  return JSON(std::move(pairs));
}

std::vector<std::pair<Line*, std::int64_t>> share(std::int64_t cents,
                                                  const std::vector<std::pair<Line*, PyDecimal>>& parts) {
  if (parts.empty()) return {};
  std::vector<PyDecimal> weights;
  weights.reserve(parts.size());
  PyDecimal total = PyDecimal::zero();
  for (const auto& [line, weight] : parts) {
    weights.push_back(weight);
    total += weight;
  }
  if (total.isZero()) {
    std::fill(weights.begin(), weights.end(), PyDecimal::zero());
    weights.front() = PyDecimal::one();
    total = PyDecimal::one();
  }
  const PyDecimal amount(cents);
  std::vector<std::int64_t> shares;
  std::vector<PyDecimal> remainders;
  std::int64_t leftover = cents;
  for (const PyDecimal& weight : weights) {
    const PyDecimal exact = amount * weight / total;
    shares.push_back(exact.truncated());
    remainders.push_back(exact - PyDecimal(shares.back()));
    leftover -= shares.back();
  }
  std::vector<std::size_t> order(parts.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    if (remainders[a] != remainders[b]) return remainders[a] > remainders[b];
    return pyLess(parts[a].first->id.value_or(""), parts[b].first->id.value_or(""));
  });
  const auto extra = static_cast<std::size_t>(std::clamp<std::int64_t>(leftover, 0, std::ssize(parts)));
  for (std::size_t n = 0; n < extra; ++n) ++shares[order[n]];
  std::vector<std::pair<Line*, std::int64_t>> result;
  result.reserve(parts.size());
  for (std::size_t n = 0; n < parts.size(); ++n) result.emplace_back(parts[n].first, shares[n]);
  return result;
}

std::optional<std::string_view> textView(const SharedText& text) {
  return text ? std::optional<std::string_view>(*text) : std::nullopt;
}

std::optional<Billing::Effective> terms(const Entry& entry, const Billing::StoredTerms& stored) {
  if (!Billing::billable(entry)) return std::nullopt;
  return Billing::effective(stored, entry.client, entry.project);
}

std::vector<Piece> pieces(std::int64_t start, std::int64_t end, const TimeZone& zone) {
  std::vector<Piece> result;
  Day day = Day::local(start, zone);
  for (;;) {
    const std::int64_t next = day.adding(1).midnight(zone);
    if (next >= end) break;
    result.push_back({day, start, next});
    day = day.adding(1);
    start = next;
  }
  result.push_back({day, start, end});
  return result;
}

std::string folderName(std::string_view path) {
  while (path.size() > 1 && path.back() == '/') path.remove_suffix(1);
  if (path == "/") return "";
  std::string_view last;
  for (std::size_t start = 0; start <= path.size();) {
    const std::size_t stop = std::min(path.find('/', start), path.size());
    if (stop > start) last = path.substr(start, stop - start);
    start = stop + 1;
  }
  return std::string(last);
}

bool isGenericBranch(std::string_view branch) {
  const std::string name = unicode::lowercased(unicode::trimmed(branch));
  return std::find(genericBranches.begin(), genericBranches.end(), name) != genericBranches.end();
}

std::string agentDescription(const std::optional<std::string>& task, const std::optional<std::string>& branch,
                             const std::optional<std::string>& folder, const std::optional<std::string>& project) {
  if (const auto named = nonEmpty(task)) return *named;
  if (const auto named = nonEmpty(branch); named && !isGenericBranch(*named)) return *named;
  if (nonEmpty(project)) return "";
  if (const auto path = nonEmpty(folder)) return folderName(*path);
  return "";
}

}  // namespace pendrel::ReportRows
