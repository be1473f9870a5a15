// ReportRows: the row record and its JSON form, the cent-exact share, the billable test, day pieces and descriptions.
#include <algorithm>
#include <numeric>

#include "core/billing/report_rows.h"
#include "core/billing/report_tokens.h"
#include "core/billing/usage.h"
#include "core/engine/base/text.h"
#include "core/platform/unicode.h"

namespace pendrel::ReportRows {
namespace {

// "YYYY-MM-DD" without a string per line.
std::string_view isoDate(const Day& day, std::array<char, 10>& digits) {
  const auto put = [&](std::size_t at, std::size_t width, std::int64_t value) {
    for (std::size_t n = at + width; n-- > at; value /= 10) digits[n] = static_cast<char>('0' + value % 10);
  };
  put(0, 4, day.year);
  digits[4] = '-';
  put(5, 2, day.month);
  digits[7] = '-';
  put(8, 2, day.day);
  return {digits.data(), digits.size()};
}

}  // namespace

Line::Line(const Entry& entry, std::string_view who, const Day& day)
    : who(who),
      day(day),
      idEntry(entry.id),
      client(textView(entry.client)),
      project(textView(entry.project)),
      projectKind(textView(entry.projectKind)),
      task(nonEmptyView(entry.task)) {}

void Line::write(JSONText& out) const {
  std::array<char, 10> digits;
  const std::string_view date = isoDate(day, digits);
  const auto money = [&](const std::optional<std::int64_t>& cents) {
    if (cents) {
      out.string(PyDecimal::money(*cents));
    } else {
      out.null();
    }
  };
  const auto strings = [&](const std::vector<std::string_view>& texts) {
    out.open('[');
    for (const std::string_view text : texts) out.string(text);
    out.close(']');
  };
  out.open('{');
  out.quotedKey(R"("id":)");
  if (!idEntry) {
    out.null();
  } else if (who == "expense") {
    out.joined({who, ":", *idEntry});
  } else {
    out.joined({who, ":", date, ":", *idEntry});
  }
  out.quotedKey(R"("who":)");
  out.string(who);
  out.quotedKey(R"("date":)");
  out.string(date);
  out.quotedKey(R"("started_at":)");
  out.integer(startedAt);
  out.quotedKey(R"("ended_at":)");
  out.integer(endedAt);
  out.quotedKey(R"("client":)");
  out.optionalString(client);
  out.quotedKey(R"("project":)");
  out.optionalString(project);
  out.quotedKey(R"("project_kind":)");
  out.optionalString(projectKind);
  out.quotedKey(R"("task":)");
  out.optionalString(task);
  out.quotedKey(R"("tags":)");
  strings(tags);
  out.quotedKey(R"("description":)");
  out.string(description);
  out.quotedKey(R"("provider":)");
  out.optionalString(provider);
  out.quotedKey(R"("models":)");
  strings(models);
  out.quotedKey(R"("thread":)");
  out.optionalString(thread);
  out.quotedKey(R"("millis":)");
  out.integer(millis);
  out.quotedKey(R"("billed_millis":)");
  out.integer(billedMillis);
  out.quotedKey(R"("tokens":)");
  out.open('{');
  for (std::size_t n = 0; n < tokens.size(); ++n) {
    out.key(Reports::tokenFields[n]);
    out.integer(tokens[n]);
  }
  out.close('}');
  out.quotedKey(R"("api_usd":)");
  out.optionalString(apiUSD);
  out.quotedKey(R"("tokens_without_api_price":)");
  out.integer(tokensWithoutAPIPrice);
  out.quotedKey(R"("agent_mode":)");
  out.optionalString(agentMode);
  out.quotedKey(R"("rate":)");
  money(rate);
  out.quotedKey(R"("time_amount":)");
  money(timeAmount);
  out.quotedKey(R"("usage_amount":)");
  money(usageAmount);
  out.quotedKey(R"("amount":)");
  money(amount);
  out.quotedKey(R"("reimbursable":)");
  out.boolean(reimbursable);
  out.close('}');
}

PyDecimal WeightedLine::weight(std::string_view item) const {
  return item == "agent_usage" ? usageWeight : PyDecimal(line.billedMillis);
}

bool idBefore(const Line& a, const Line& b) {
  if (!a.idEntry || !b.idEntry) return b.idEntry.has_value() && !a.idEntry;
  if (a.who != b.who) return pyLess(a.who, b.who);
  // Dates have one width, so the ids compare as their dates and then their entries' ids.
  if (a.who != "expense" && a.day != b.day) return a.day < b.day;
  return pyLess(*a.idEntry, *b.idEntry);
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
    return idBefore(*parts[a].first, *parts[b].first);
  });
  const auto extra = static_cast<std::size_t>(std::clamp<std::int64_t>(leftover, 0, std::ssize(parts)));
  for (std::size_t n = 0; n < extra; ++n) ++shares[order[n]];
  std::vector<std::pair<Line*, std::int64_t>> result;
  result.reserve(parts.size());
  for (std::size_t n = 0; n < parts.size(); ++n) result.emplace_back(parts[n].first, shares[n]);
  return result;
}

Text textView(const SharedText& text) { return text ? Text(*text) : std::nullopt; }

Text nonEmptyView(const SharedText& text) { return text && !text->empty() ? Text(*text) : std::nullopt; }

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

std::string agentDescription(Text task, Text branch, Text folder, Text project) {
  if (task && !task->empty()) return std::string(*task);
  if (branch && !branch->empty() && !isGenericBranch(*branch)) return std::string(*branch);
  if (project && !project->empty()) return "";
  if (folder && !folder->empty()) return folderName(*folder);
  return "";
}

}  // namespace pendrel::ReportRows
