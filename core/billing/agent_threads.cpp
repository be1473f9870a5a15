// Agent threads: collecting a day's entries per thread, cutting runs, placing tokens and packing lanes.
#include "core/billing/agent_threads.h"

#include <algorithm>
#include <optional>
#include <string>

#include "core/billing/spans.h"
#include "core/billing/usage.h"
#include "core/engine/base/checked.h"
#include "core/engine/base/ordered.h"

namespace pendrel::Desktop {
namespace {

struct Run {
  std::int64_t start = 0;
  std::int64_t end = 0;
  std::int64_t tokens = 0;
};

struct UsageEvent {
  std::int64_t at = 0;
  std::int64_t tokens = 0;
};

struct Thread {
  std::string id;
  std::string provider;
  std::optional<std::string> session, folder, project, client, branch;
  std::vector<Billing::Span> spans{};
  std::vector<UsageEvent> usage{};
  std::vector<Run> runs{};
  std::int64_t startedAt = 0, endedAt = 0, tokens = 0, runtime = 0, lane = 0;
};

// Keeps the first non-empty value; until there is one, the latest value.
void keepFirstNonEmpty(std::optional<std::string>& kept, const std::optional<std::string>& seen) {
  if (!nonEmpty(kept)) kept = seen;
}

// Cuts the thread's runs and places its tokens; false when it has no runs.
bool build(Thread& thread) {
  std::vector<Billing::Span> spans = thread.spans;
  if (spans.empty()) {
    for (const UsageEvent& event : thread.usage) spans.push_back({event.at, event.at + minRun});
  }
  std::stable_sort(spans.begin(), spans.end(), [](const Billing::Span& a, const Billing::Span& b) {
    return a.start != b.start ? a.start < b.start : a.end < b.end;
  });
  thread.runtime = Billing::length(Billing::unionOf(spans));
  for (const Billing::Span& span : spans) {
    if (!thread.runs.empty() && span.start - thread.runs.back().end <= threadMergeGap) {
      thread.runs.back().end = std::max(thread.runs.back().end, span.end);
    } else {
      thread.runs.push_back({span.start, std::max(span.end, span.start + minRun), 0});
    }
  }
  if (thread.runs.empty()) return false;
  // Runs start in ascending order: an event goes to the last run started at
  // or before it, and one earlier than every run to the first.
  for (const UsageEvent& event : thread.usage) {
    auto after = std::upper_bound(thread.runs.begin(), thread.runs.end(), event.at,
                                  [](std::int64_t at, const Run& run) { return at < run.start; });
    std::int64_t& tokens = (after == thread.runs.begin() ? *after : *std::prev(after)).tokens;
    tokens = Checked::add(tokens, event.tokens);
  }
  thread.startedAt = thread.runs.front().start;
  thread.endedAt = thread.runs.front().end;
  for (const Run& run : thread.runs) {
    thread.endedAt = std::max(thread.endedAt, run.end);
    thread.tokens = Checked::add(thread.tokens, run.tokens);
  }
  return true;
}

bool clear(const std::vector<Run>& runs, const std::vector<Billing::Span>& lane) {
  for (const Run& run : runs) {
    for (const Billing::Span& taken : lane) {
      if (run.start < taken.end + laneClearance && taken.start < run.end + laneClearance) return false;
    }
  }
  return true;
}

// Each thread takes the first lane of its provider that stays clear of it.
void packLanes(std::vector<Thread>& threads) {
  std::vector<std::vector<Billing::Span>> lanes;
  const std::string* provider = nullptr;
  for (Thread& thread : threads) {
    if (!provider || *provider != thread.provider) lanes.clear();
    provider = &thread.provider;
    std::size_t lane = 0;
    while (lane < lanes.size() && !clear(thread.runs, lanes[lane])) ++lane;
    if (lane == lanes.size()) lanes.emplace_back();
    for (const Run& run : thread.runs) lanes[lane].push_back({run.start, run.end});
    thread.lane = static_cast<std::int64_t>(lane);
  }
}

JSON json(const Thread& thread) {
  JSON runs = JSON::array();
  for (const Run& run : thread.runs) {
    runs.append(JSON::object({{"started_at", run.start}, {"ended_at", run.end}, {"tokens", run.tokens}}));
  }
  return JSON::object({{"id", thread.id},
                       {"provider", thread.provider},
                       {"session", JSON::optional(thread.session)},
                       {"project", JSON::optional(thread.project)},
                       {"client", JSON::optional(thread.client)},
                       {"folder", JSON::optional(thread.folder)},
                       {"branch", JSON::optional(thread.branch)},
                       {"runs", std::move(runs)},
                       {"started_at", thread.startedAt},
                       {"ended_at", thread.endedAt},
                       {"tokens", thread.tokens},
                       {"runtime_millis", thread.runtime},
                       {"lane", thread.lane}});
}

}  // namespace

JSON agentThreads(const std::vector<Entry>& entries) {
  Ordered<std::string, Thread> collected;
  for (const Entry& entry : entries) {
    const bool runtime = entry.kind == "runtime";
    if ((!runtime && entry.kind != "usage") || !nonEmpty(entry.provider)) continue;
    const std::string key = Billing::threadKey(entry);
    Thread* thread = collected.find(key);
    if (!thread) {
      thread = &collected.slot(key, Thread{*entry.provider + ":" + std::string(Billing::threadNameView(entry)), *entry.provider,
                                           entry.session, entry.folder, entry.project, entry.client, entry.branch});
    }
    keepFirstNonEmpty(thread->project, entry.project);
    keepFirstNonEmpty(thread->client, entry.client);
    keepFirstNonEmpty(thread->branch, entry.branch);
    if (!runtime) {
      thread->usage.push_back({entry.at, entry.tokenTotal()});
    } else if (entry.millis.value_or(0) != 0) {
      thread->spans.push_back({entry.at, entry.end()});
    }
  }

  std::vector<Thread> threads;
  for (const std::string& key : collected.keys()) {
    Thread& thread = *collected.find(key);
    if (build(thread)) threads.push_back(std::move(thread));
  }
  // Byte order of UTF-8 is the order of Unicode scalar values.
  std::stable_sort(threads.begin(), threads.end(), [](const Thread& a, const Thread& b) {
    if (a.provider != b.provider) return a.provider < b.provider;
    if (a.startedAt != b.startedAt) return a.startedAt < b.startedAt;
    return a.id < b.id;
  });
  packLanes(threads);
  JSON list = JSON::array();
  for (const Thread& thread : threads) list.append(json(thread));
  return list;
}

}  // namespace pendrel::Desktop
