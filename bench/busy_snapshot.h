// The snapshot document of a busy year (20 projects, 2,000 activity groups), as the snapshot command prints it.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>

#include "core/engine/base/json.h"

namespace pendrel::bench {

inline JSON tokens(std::int64_t n) {
  return JSON::object({{"input", 1000 * n}, {"cached", 400 * n}, {"cache_write", 20 * n}, {"output", 90 * n}});
}

// A summary as the writer gives it: each provider with two models. A
// group's summary holds its own provider only.
inline JSON summary(std::int64_t n, std::initializer_list<const char*> providers = {"codex", "claude"}) {
  JSON agents = JSON::object();
  for (const char* provider : providers) {
    agents.set(provider, JSON::object({{"tokens", tokens(n)},
                                       {"runtime_kind", "turns"},
                                       {"models", JSON::object({{"gpt-5", tokens(n)}, {"gpt-5-codex", tokens(n)}})},
                                       {"runtime_hours", "1.2500"},
                                       {"api_equivalent_usd", "3.21"},
                                       {"model_api_equivalent_usd", JSON::object({{"gpt-5", "1.20"}, {"gpt-5-codex", "2.01"}})}}));
  }
  return JSON::object({{"human_hours", "2.5000"},
                       {"human_by_activity", JSON::object({{"prompting", "1.0000"}, {"reviewing", "1.5000"}})},
                       {"agents", std::move(agents)},
                       {"task_ids", JSON::array({"ABC-1"})},
                       {"provider_expenses", "0.00"},
                       {"estimated_token_value", "4.56"},
                       {"tokens_without_price", 0},
                       {"api_equivalent_usd", "6.42"},
                       {"tokens_without_api_price", 12}});
}

inline JSON busyYearDocument() {
  constexpr int projects = 20;
  constexpr int groups = 2000;
  const std::int64_t yearStart = 1704067200000;
  JSON daily = JSON::object();
  for (int day = 1; day <= 28; ++day) {
    for (int month = 1; month <= 12; ++month) {
      daily.set("2024-" + std::string(month < 10 ? "0" : "") + std::to_string(month) + "-" +
                    std::string(day < 10 ? "0" : "") + std::to_string(day),
                3600000 * (day % 7));
    }
  }
  JSON activity = JSON::array();
  for (int i = 0; i < groups; ++i) {
    const std::string project = "Project " + std::to_string(i % projects);
    const std::int64_t last = yearStart + 31536000000 - std::int64_t{i} * 15000000;
    activity.append(JSON::object(
        {{"provider", i % 2 ? "codex" : "claude"},
         {"folder", "/home/ann/src/repo-" + std::to_string(i % 60)},
         {"branch", "feature/task-" + std::to_string(i)},
         {"project", i % 10 ? JSON(project) : JSON()},
         {"task", "ABC-" + std::to_string(i)},
         {"client", "Client " + std::to_string(i % 5)},
         {"sessions", JSON::array({JSON::object({{"id", "session-" + std::to_string(i)}, {"last_at", last}})})},
         {"folder_repo", "acme/repo-" + std::to_string(i % 60)},
         {"head_commit", "0123456789abcdef0123456789abcdef01234567"},
         {"first_at", last - 7200000},
         {"last_at", last},
         {"ended_at", last + 60000},
         {"entry_count", 40},
         {"summary", summary(i % 9 + 1, {i % 2 ? "codex" : "claude"})},
         {"pull_request", i % 3 ? JSON() : JSON::object({{"number", i}, {"title", "Fix login"}, {"state", "MERGED"},
                                                          {"url", "https://github.com/acme/repo/pull/" + std::to_string(i)}})},
         {"github_repo", i % 3 ? JSON() : JSON("acme/repo")}}));
  }
  JSON projectList = JSON::array();
  JSON totals = JSON::object();
  JSON bills = JSON::array();
  for (int p = 0; p < projects; ++p) {
    const std::string name = "Project " + std::to_string(p);
    projectList.append(JSON::object({{"name", name}, {"client", "Client " + std::to_string(p % 5)}, {"kind", "billable"},
                                     {"folders", JSON::array({"/home/ann/src/repo-" + std::to_string(p)})},
                                     {"github_repo", JSON()}, {"github_refreshed_at", JSON()},
                                     {"github_routed_prs", JSON::array()},
                                     {"folder_sources", JSON::array({JSON::object({{"path", "/home/ann/src/repo"}, {"repo", JSON()}})})}}));
    totals.set(name, summary(p + 1));
    bills.append(JSON::object({{"project", name}, {"agent_mode", "hybrid"},
                               {"lines", JSON::array({JSON::object({{"item", "you"}, {"hours", "10.0000"}, {"rate", "90.00"}, {"amount", "900.00"}})})},
                               {"subtotal", "900.00"}}));
  }
  JSON document = JSON::object({
      {"start", "2024-01-01"}, {"end_exclusive", "2025-01-01"}, {"timezone", "Europe/Berlin"}, {"currency", "EUR"},
      {"totals", summary(1000)}, {"daily_human_millis", std::move(daily)}, {"unassigned_focus_millis", 0},
      {"activity", std::move(activity)}, {"clients", JSON::array({"Client 0", "Client 1", "Me"})}, {"self_client", "Me"},
      {"projects", std::move(projectList)}, {"project_totals", std::move(totals)}, {"ever_imported", true},
      {"subscriptions", JSON::object({{"plans", JSON::array()}, {"monthly_total", "0.00"}})},
      {"billing", JSON::object({{"currency", "EUR"}, {"usd_exchange_rate", "0.92"}, {"needs_exchange_rate", false},
                                {"missing_human_rate", false},
                                {"clients", JSON::array({JSON::object({{"client", "Client 0"}, {"projects", std::move(bills)},
                                                                       {"monthly_cap", JSON()}, {"cap_reduction", JSON()},
                                                                       {"total", "18000.00"}})})},
                                {"total", "18000.00"}})},
      {"billing_terms", JSON::object({{"clients", JSON::array()}, {"projects", JSON::array()}, {"usd_exchange_rate", "0.92"}})},
      {"toggl_account", JSON()}, {"appearance", JSON::array()}, {"openrouter_account", JSON()},
      {"api_prices_fetched_at", 1735000000.5}, {"models", JSON::array()}, {"database", "/home/ann/ledger.sqlite3"}});
  return document;
}

inline std::string busyYear() { return busyYearDocument().pythonText(2, false) + "\n"; }

}  // namespace pendrel::bench
