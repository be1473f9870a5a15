// Entry: its JSON form, time source and token counts.
#include "core/engine/ledger/entry.h"

#include "core/engine/base/checked.h"

namespace pendrel {

std::optional<std::string> nonEmpty(const std::optional<std::string>& text) {
  if (!text || text->empty()) return std::nullopt;
  return text;
}

SharedText nonEmpty(const SharedText& text) {
  if (!text || text->empty()) return std::nullopt;
  return text;
}

JSON Entry::json() const {
  JSON object;
  if (storedRow) {
    object = storedRow->object();
    object.set("project", JSON::optional(project));
  } else {
    object = JSON::object({{"id", id},
                           {"kind", kind},
                           {"at", at},
                           {"provider", JSON::optional(provider)},
                           {"model", JSON::optional(model)},
                           {"session", JSON::optional(session)},
                           {"folder", JSON::optional(folder)},
                           {"branch", JSON::optional(branch)},
                           {"task", JSON::optional(task)},
                           {"project", JSON::optional(project)},
                           {"label", JSON::optional(label)},
                           {"millis", JSON::optional(millis)},
                           {"input", JSON::optional(input)},
                           {"cached", JSON::optional(cached)},
                           {"cache_write", JSON::optional(cacheWrite)},
                           {"output", JSON::optional(output)},
                           {"cents", JSON::optional(cents)},
                           {"reimbursable", JSON::optional(reimbursable)},
                           {"prompt_tokens", JSON::optional(promptTokens)},
                           {"cache_write_1h", JSON::optional(cacheWrite1h)},
                           {"reasoning", JSON::optional(reasoning)},
                           {"tier", JSON::optional(tier)},
                           {"recorded_usd", JSON::optional(recordedUSD)},
                           {"web_searches", JSON::optional(webSearches)},
                           {"dedupe_key", JSON::optional(dedupeKey)},
                           {"replica", JSON::optional(replica)}});
  }
  if (const auto label = timeSource()) {
    object.set("time_source", *label);
    if (source == Source::automatic) object.set("tag", JSON::optional(tag));
  }
  if (hasGitHub) {
    object.set("github_repo", JSON::optional(githubRepo));
    object.set("github_pr", JSON::optional(githubPR));
  }
  if (pullRequest) object.set("pull_request", *pullRequest);
  object.set("client", JSON::optional(client));
  object.set("project_kind", JSON::optional(projectKind));
  return object;
}

std::optional<std::string> Entry::timeSource() const {
  switch (source) {
    case Source::record: return std::nullopt;
    case Source::automatic: return "automatic";
    case Source::toggl: return "toggl";
  }
  return std::nullopt;
}

std::int64_t Entry::end() const { return Checked::add(at, millis.value_or(0)); }

std::int64_t Entry::tokenTotal() const {
  return Checked::add(Checked::add(Checked::add(input.value_or(0), cached.value_or(0)), cacheWrite.value_or(0)),
                      output.value_or(0));
}

std::optional<std::int64_t> Entry::tokens(std::string_view meter) const {
  if (meter == "input") return input;
  if (meter == "cached") return cached;
  if (meter == "cache_write") return cacheWrite;
  if (meter == "output") return output;
  return std::nullopt;
}

}  // namespace pendrel
