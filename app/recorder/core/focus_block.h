// FocusBlock: one stretch of activity in one application and context, and the document that carries blocks to the ledger.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "app/recorder/core/activity_detail.h"
#include "app/recorder/core/focus_rule.h"
#include "app/recorder/core/foreground_app.h"
#include "app/recorder/core/github_page.h"
#include "core/engine/base/json.h"
#include "core/platform/uuid.h"
#include "core/tracking/slack.h"

namespace pendrel {

// The same block is written several times under its one id: as checkpoints
// while it is open, and once more when it is closed. The ledger keeps one row
// per id and only moves an open row's end forward.
struct FocusBlock {
  UUID id = UUID::random();
  ForegroundApp app;
  std::chrono::system_clock::time_point start;
  // A rule without a project marks the block as ignored.
  std::optional<FocusRule> match = std::nullopt;
  std::optional<GitHubPage> github = std::nullopt;
  std::optional<std::string> client = std::nullopt;
  std::optional<SlackWorkspace> slack = std::nullopt;
  std::optional<std::string> chromeProfileID = std::nullopt;
  std::chrono::system_clock::time_point end = start;
  bool closed = false;
  // Time on each window or page; a block keeps every distinct detail it saw
  // and the document writes the 20 with the most time.
  std::unordered_map<ActivityDetail, std::chrono::nanoseconds> details = {};

  // The most details one block object carries.
  static constexpr std::size_t maxDetails = 20;

  bool isIgnored() const { return match && match->isIgnored(); }

  // One block object: "id" (lower-case UUID), "app_id", "app_name",
  // "started_at", "ended_at" (milliseconds since the epoch, truncated
  // toward zero) and "closed"; an ignored block then only "ignored": true.
  // Otherwise "match", "github", "client", "slack_workspace_id",
  // "slack_workspace", "chrome_profile_id" and "details" follow, each only
  // when there is a value.
  JSON toJSON() const;

  // The input of `focus record`: the blocks as one compact JSON array, in
  // the order given. The caller keeps to the ledger's 1,000 blocks a call.
  static std::string document(const std::vector<FocusBlock>& blocks);
};

}  // namespace pendrel
