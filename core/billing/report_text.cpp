// The usage report as text: header, subscriptions, OpenRouter account, provider usage and the project blocks.
#include "core/billing/report_text.h"

#include <vector>

#include "core/billing/provider_usage.h"
#include "core/engine/base/joined.h"
#include "core/engine/base/ordered.h"
#include "core/engine/base/text.h"
#include "core/platform/unicode.h"

namespace pendrel::Reports {
namespace {

// The reading rules of the renderer: a mistyped or missing value is empty.
std::string textOf(const JSON& value) { return value.stringValue().value_or(""); }
std::int64_t countOf(const JSON& value) { return value.intValue().value_or(0); }
const JSON::Object& pairsOf(const JSON& value) {
  static const JSON::Object none;
  const JSON::Object* pairs = value.pairs();
  return pairs ? *pairs : none;
}
const JSON::Array& elementsOf(const JSON& value) {
  static const JSON::Array none;
  const JSON::Array* elements = value.arrayValue();
  return elements ? *elements : none;
}

JSON::Object byKey(const JSON::Object& pairs) {
  return stableSorted(pairs, [](const JSON::Pair& a, const JSON::Pair& b) { return pyLess(a.first, b.first); });
}

void subscriptions(std::vector<std::string>& lines, const JSON& document, const std::string& currency) {
  const JSON& subscriptions = document["subscriptions"];
  const JSON::Array& plans = elementsOf(subscriptions["plans"]);
  if (plans.empty()) return;
  lines.push_back("Current subscriptions: " + currency + " " + textOf(subscriptions["monthly_total"]) + " per month");
  for (const JSON& plan : plans) {
    lines.push_back("  " + clean(textOf(plan["name"])) + ": " + currency + " " + textOf(plan["monthly"]) +
                    " per month");
  }
}

void openRouterAccount(std::vector<std::string>& lines, const JSON& account) {
  if (account.isNull()) return;
  const std::string start = textOf(account["start"]);
  if (start.empty()) {
    lines.emplace_back("OpenRouter account activity is unavailable for these dates.");
    return;
  }
  const JSON& totals = account["totals"];
  lines.push_back("OpenRouter account, " + start + " to " + textOf(account["end_exclusive"]) + " (exclusive, UTC)");
  lines.push_back("  USD " + textOf(totals["spend_usd"]) + " reported spend · " + grouped(countOf(totals["requests"])) +
                  " requests · " + grouped(countOf(totals["tokens"])) + " tokens");
}

void providerAccount(std::vector<std::string>& lines, const JSON& account) {
  const auto provider = parseProvider(textOf(account["provider"]));
  if (!provider) return;
  const std::string displayName(name(*provider));
  const std::string* from = account["from"].string();
  const std::string* until = account["until"].string();
  if (!from || !until) {
    lines.push_back(displayName + " usage is unavailable for these dates.");
    return;
  }
  const std::string title = *provider == AIProvider::openrouter ? "OpenRouter API key usage" : displayName;
  const JSON& totals = account["totals"];
  std::vector<std::string> pieces;
  for (const auto& [currency, amount] : byKey(pairsOf(totals["spend"]))) {
    pieces.push_back(currency + " " + amount.pythonText(std::nullopt));
  }
  for (const auto& [unit, amount] : byKey(pairsOf(totals["quantities"]))) {
    pieces.push_back(amount.pythonText(std::nullopt) + " " + clean(unit));
  }
  lines.push_back(title + ", " + *from + " to " + *until + " (exclusive, UTC)");
  lines.push_back("  " + (pieces.empty() ? std::string("No recorded usage") : joined(pieces, " · ")));
}

std::string agentLine(const std::string& name, const JSON& agent) {
  std::int64_t tokens = 0;
  for (const auto& [field, count] : pairsOf(agent["tokens"])) tokens += countOf(count);
  std::string runtime = "runtime unavailable";
  if (!agent["runtime_hours"].isNull()) {
    const std::string* kind = agent["runtime_kind"].string();
    runtime = textOf(agent["runtime_hours"]) + " h (" + (kind ? *kind : "None") + ")";
  }
  return "  " + name + ": " + grouped(tokens) + " tokens · " + runtime;
}

void projectBlock(std::vector<std::string>& lines, const JSON& group, const std::string& currency) {
  const std::string project = textOf(group["project"]);
  const std::string client = textOf(group["client"]);
  std::string title = clean(project.empty() ? "Unassigned" : project);
  if (!client.empty()) title += " / " + clean(client);
  lines.push_back("\n" + title + " — " + textOf(group["human_hours"]) + " human hours");

  std::vector<std::string> activities;
  for (const auto& [label, hours] : pairsOf(group["human_by_activity"])) {
    activities.push_back(label + ": " + textOf(hours) + " h");
  }
  if (!activities.empty()) lines.push_back("  " + joined(activities, ", "));
  for (const auto& [name, agent] : byKey(pairsOf(group["agents"]))) lines.push_back(agentLine(name, agent));

  if (const std::string expenses = textOf(group["provider_expenses"]); expenses != "0.00") {
    lines.push_back("  Provider expenses: " + currency + " " + expenses);
  }
  if (const std::string estimate = textOf(group["estimated_token_value"]); estimate != "0.00") {
    lines.push_back("  Estimate at manual rates: " + currency + " " + estimate);
  }
  if (const std::string* dollars = group["api_equivalent_usd"].string()) {
    lines.push_back("  API equivalent (OpenRouter base token rates): USD " + *dollars);
  }
  if (const std::int64_t unpriced = countOf(group["tokens_without_api_price"]); unpriced != 0) {
    lines.push_back("  Tokens without an API estimate: " + grouped(unpriced));
  }
  std::vector<std::string> tasks;
  for (const JSON& task : elementsOf(group["task_ids"])) {
    if (const std::string* id = task.string()) tasks.push_back(*id);
  }
  if (!elementsOf(group["task_ids"]).empty()) lines.push_back("  Tasks: " + joined(tasks, ", "));
}

}  // namespace

std::string render(const JSON& document) {
  const std::string currency = textOf(document["currency"]);
  std::vector<std::string> lines{textOf(document["start"]) + " to " + textOf(document["end_exclusive"]) +
                                 " (exclusive, " + textOf(document["timezone"]) + ")"};
  subscriptions(lines, document, currency);
  openRouterAccount(lines, document["openrouter_account"]);
  for (const JSON& account : elementsOf(document["provider_usage"])) providerAccount(lines, account);
  for (const JSON& group : elementsOf(document["projects"])) projectBlock(lines, group, currency);
  JSON total = document["totals"];
  total.set("project", "Total");
  projectBlock(lines, total, currency);
  return joined(lines, "\n");
}

std::string clean(std::string_view text) {
  std::string out;
  bool gap = false;
  std::size_t offset = 0;
  while (offset < text.size()) {
    const std::size_t begin = offset;
    if (unicode::isWhiteSpace(unicode::nextScalar(text, offset))) {
      gap = !out.empty();
      continue;
    }
    if (gap) out += ' ';
    gap = false;
    out.append(text.substr(begin, offset - begin));
  }
  return out;
}

std::string grouped(std::int64_t number) {
  const std::uint64_t magnitude =
      number < 0 ? 0 - static_cast<std::uint64_t>(number) : static_cast<std::uint64_t>(number);
  const std::string digits = std::to_string(magnitude);
  std::string out = number < 0 ? "-" : "";
  for (std::size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return out;
}

}  // namespace pendrel::Reports
