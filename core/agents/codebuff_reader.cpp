// Harnesses: Codebuff chats: the usage candidates of a message, the usage naming styles and the chat start.
#include "core/agents/codebuff_reader.h"

#include <algorithm>

#include "core/agents/harness_files.h"
#include "core/agents/harness_json.h"

namespace pendrel::Harnesses {
namespace {

bool answers(const std::optional<std::string>& kind) {
  return kind && (*kind == "ai" || *kind == "agent" || *kind == "assistant");
}

// The first usable usage of a message: its metadata's, then the assistant
// entries of its message history from the last one back.
std::optional<std::pair<CodebuffUsage, std::optional<std::string>>> messageUsage(const JSON& meta) {
  std::optional<std::pair<CodebuffUsage, std::optional<std::string>>> chosen;
  const auto usable = [&chosen](const JSON& value) {
    chosen = codebuffUsage(value);
    return chosen && chosen->first.any();
  };
  if (usable(meta["usage"]) || usable(H::obj(meta["codebuff"])["usage"])) return chosen;
  const JSON state = H::obj(H::obj(H::obj(meta["runState"])["sessionState"])["mainAgentState"]);
  if (const JSON::Array* history = state["messageHistory"].arrayValue()) {
    for (auto entry = history->rbegin(); entry != history->rend(); ++entry) {
      const JSON message = H::obj(*entry);
      const std::string* role = message["role"].string();
      if (role == nullptr || *role != "assistant") continue;
      const JSON options = H::obj(message["providerOptions"]);
      if (usable(options["usage"]) || usable(H::obj(options["codebuff"])["usage"])) return chosen;
    }
  }
  return std::nullopt;
}

}  // namespace

JSON CodebuffUsage::json() const {
  return H::countsJSON({{"input", counts.input},
                        {"cached", counts.cached},
                        {"cache_write", counts.cacheWrite},
                        {"output", counts.output},
                        {"total", total}});
}

std::optional<std::pair<CodebuffUsage, std::optional<std::string>>> codebuffUsage(const JSON& value) {
  const JSON u = H::obj(value);
  if (u.pairs()->empty()) return std::nullopt;
  const std::int64_t cacheRead = H::pick(u, {"cacheReadInputTokens", "cache_read_input_tokens"});
  const std::int64_t cachedDetail = std::max(H::pick(H::obj(u["promptTokensDetails"]), {"cachedTokens"}),
                                             H::pick(H::obj(u["prompt_tokens_details"]), {"cached_tokens"}));
  std::int64_t input = H::pick(u, {"inputTokens", "input_tokens", "promptTokens", "prompt_tokens"});
  const std::int64_t cacheWrite =
      H::pick(u, {"cacheCreationInputTokens", "cache_creation_input_tokens", "cacheCreationTokens",
                  "cache_creation_tokens", "cachedTokensCreated", "cached_tokens_created"});
  const std::int64_t output = H::pick(u, {"outputTokens", "output_tokens", "completionTokens", "completion_tokens"});
  // A cached detail without a cache-read figure is part of the input figure.
  if (cachedDetail != 0 && cacheRead == 0) input -= std::min(cachedDetail, input);
  CodebuffUsage usage;
  usage.counts = {input, std::max(cacheRead, cachedDetail), cacheWrite, output};
  usage.total = H::pick(u, {"totalTokens", "total_tokens", "total"});
  return std::pair{usage, H::text(u["model"])};
}

std::optional<std::int64_t> codebuffChatStart(const std::string& folderName) {
  const std::size_t t = folderName.find('T');
  if (t == std::string::npos) return std::nullopt;
  std::string time = folderName.substr(t + 1);
  if (time.empty()) return std::nullopt;
  for (int i = 0; i < 2; ++i) {
    if (const std::size_t dash = time.find('-'); dash != std::string::npos) time[dash] = ':';
  }
  return H::millis(JSON(folderName.substr(0, t) + "T" + time));
}

std::vector<ImportItem> codebuffEntries(const std::string& path, ImportStats&) {
  const JSON doc = json(path);
  const JSON::Array* messages = doc.arrayValue();
  if (messages == nullptr) return {};
  const std::string chatFolder = H::parent(path);
  const std::string projectFolder = H::parent(H::parent(chatFolder));
  std::string root = H::name(H::parent(H::parent(projectFolder)));
  if (root.empty()) root = "manicode";
  const std::string chat = H::name(chatFolder);
  const std::string session = root + "/" + H::name(projectFolder) + "/" + chat;
  const auto chatStart = codebuffChatStart(chat);

  std::vector<ImportItem> items;
  for (std::size_t i = 0; i < messages->size(); ++i) {
    const JSON m = H::obj((*messages)[i]);
    auto kind = H::text(m["variant"]);
    if (!kind) kind = H::text(m["role"]);
    if (!answers(kind)) continue;
    const JSON meta = H::obj(m["metadata"]);
    const auto found = messageUsage(meta);
    if (!found) continue;
    const auto& [usage, usageModel] = *found;
    std::optional<std::int64_t> at = H::millis(m["timestamp"]);
    if (!at) at = H::millis(m["createdAt"]);
    if (!at) at = H::millis(meta["timestamp"]);
    if (!at) at = chatStart;
    std::optional<std::string> model = H::text(meta["model"]);
    if (!model) model = usageModel;
    std::optional<std::string> id = H::text(m["id"]);
    if (!id) {
      id = H::digest({JSON::optional(at), JSON::optional(model), JSON(static_cast<std::int64_t>(i)), usage.json()});
    }
    H::Call call;
    call.key = session + ":" + *id;
    call.at = at;
    call.model = model;
    call.session = session;
    call.counts = usage.counts;
    call.total = usage.total;
    if (auto item = H::usage("codebuff", call)) items.push_back(std::move(*item));
  }
  return items;
}

}  // namespace pendrel::Harnesses
