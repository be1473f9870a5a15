// Activity and usage records of the snapshot: token counts, agent usage, summaries, activity groups and projects.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/model/core/decoding.h"

namespace pendrel {

// Four token counts; inside a model price the same four fields hold prices.
struct Tokens {
  std::int64_t input = 0;
  std::int64_t cached = 0;
  std::int64_t cacheWrite = 0;
  std::int64_t output = 0;

  std::int64_t total() const { return input + cached + cacheWrite + output; }
};

// One agent provider's usage within a summary. Money amounts are decimal
// texts in US dollars; runtimeHours is an hour amount.
struct AgentUsage {
  Tokens tokens{};
  std::optional<std::string> runtimeHours{};
  std::optional<std::string> runtimeKind{};
  std::map<std::string, Tokens, std::less<>> models{};
  std::optional<std::string> apiEquivalentUsd{};
  std::map<std::string, std::string, std::less<>> modelApiEquivalentUsd{};
};

// Time and usage of a set of ledger entries: a whole range, one project or one group.
struct Summary {
  std::string humanHours{};
  std::map<std::string, AgentUsage, std::less<>> agents{};
  std::string providerExpenses{};
  std::string estimatedTokenValue{};
  std::int64_t tokensWithoutPrice = 0;
  std::optional<std::string> apiEquivalentUsd{};
  std::int64_t tokensWithoutApiPrice = 0;

  // Every provider's token total (its own counts, not its models').
  std::int64_t allTokens() const;
  std::int64_t pricedTokens() const { return allTokens() - tokensWithoutPrice; }
};

// One agent chat of a group: the document gives its id and last instant;
// the chat metadata fills in the rest.
struct AgentChat {
  std::string id{};
  double lastAt = 0;
  std::optional<std::string> title{};
  std::optional<std::string> sourceContext{};
  std::optional<std::string> claudeDesktopID{};

  // The deep link that opens the chat in its agent's application:
  // "codex://threads/<id>" for "codex"; for "claude"
  // "claude://code/continue?session=<desktop id>" when the desktop app holds
  // the session, else "claude://resume?session=<id>". Nothing for another
  // provider or an id that is not a UUID.
  std::optional<std::string> url(std::string_view provider) const;
  // The title, the source context and `lastAtText` (the chat's lastAt as the
  // abbreviated date and short time of the user's locale and zone), those
  // present, joined with " · ".
  std::string menuTitle(std::string_view lastAtText) const;
};

// The chats of one group, packed, as a busy year holds hundreds of
// thousands: the ids side by side in one text, and the details the chat
// metadata gives only for the chats that have any. A chat reads out as an
// AgentChat value.
class AgentChats {
 public:
  class Iterator {
   public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = AgentChat;
    using difference_type = std::ptrdiff_t;
    using pointer = void;
    using reference = AgentChat;

    Iterator() = default;
    AgentChat operator*() const { return chats_->at(index_); }
    Iterator& operator++() {
      ++index_;
      return *this;
    }
    Iterator operator++(int) {
      Iterator before = *this;
      ++index_;
      return before;
    }
    friend bool operator==(const Iterator&, const Iterator&) = default;

   private:
    friend class AgentChats;
    Iterator(const AgentChats* chats, std::size_t index) : chats_(chats), index_(index) {}
    const AgentChats* chats_ = nullptr;
    std::size_t index_ = 0;
  };

  AgentChats() = default;
  // Implicit, as the list of chats it packs stands for it.
  AgentChats(const std::vector<AgentChat>& chats);

  // Adds the chat at the end; throws std::length_error past 4 Gi chats or 4 GiB of ids.
  void push_back(const AgentChat& chat);
  std::size_t size() const { return lastAt_.size(); }
  bool empty() const { return lastAt_.empty(); }
  std::string_view id(std::size_t index) const;
  // The chat at the index; throws std::out_of_range past the end.
  AgentChat at(std::size_t index) const;
  AgentChat front() const { return at(0); }
  Iterator begin() const { return {this, 0}; }
  Iterator end() const { return {this, size()}; }
  // Replaces the three details of the chat at the index; throws std::out_of_range past the end.
  void setDetails(std::size_t index, std::optional<std::string> title, std::optional<std::string> sourceContext,
                  std::optional<std::string> claudeDesktopID);
  // Gives back what the lists reserved beyond their chats.
  void shrinkToFit();

 private:
  struct Details {
    std::uint32_t index = 0;
    std::optional<std::string> title{};
    std::optional<std::string> sourceContext{};
    std::optional<std::string> claudeDesktopID{};
  };
  std::vector<Details>::const_iterator detailsAt(std::size_t index) const;

  std::string ids_;
  // Where each id ends in ids_.
  std::vector<std::uint32_t> ends_;
  std::vector<double> lastAt_;
  // By chat index, only the chats with a detail.
  std::vector<Details> details_;
};

// A pull request; its url was checked to be an absolute URL with a host.
struct PullRequest {
  std::int64_t number = 0;
  std::string title{};
  std::string state{};
  std::string url{};
};

struct FolderSource {
  std::string path{};
  std::optional<std::string> repo{};

  const std::string& id() const { return path; }
};

// One project of the ledger.
struct Project {
  std::string name{};
  std::optional<std::string> client{};
  std::string kind{};
  std::vector<std::string> folders{};
  std::optional<std::string> githubRepo{};
  std::optional<double> githubRefreshedAt{};
  std::optional<std::vector<std::int64_t>> githubRoutedPrs{};
  std::optional<std::vector<PullRequest>> githubPullRequests{};
  std::optional<std::vector<FolderSource>> folderSources{};

  const std::string& id() const { return name; }
  // "Client work" for billable, "Internal" for internal, "Personal" for any other kind.
  std::string category() const;
};

// One group of agent ledger entries. Instants are Unix milliseconds.
struct Activity {
  std::string provider{};
  std::optional<std::string> folder{};
  std::optional<std::string> branch{};
  std::optional<std::string> project{};
  std::optional<std::string> task{};
  std::optional<AgentChats> sessions{};
  std::optional<double> firstAt{};
  double lastAt = 0;
  std::optional<double> endedAt{};
  std::int64_t entryCount = 0;
  Summary summary{};
  std::optional<PullRequest> pullRequest{};
  std::optional<std::string> githubRepo{};
  std::optional<std::string> client{};
  std::optional<std::string> folderRepo{};
  std::optional<std::string> headCommit{};

  // Provider, folder, branch, project and task; absent parts stay absent.
  using ID = std::array<std::optional<std::string>, 5>;
  ID id() const { return {provider, folder, branch, project, task}; }
  // The linked GitHub repository, else the folder's.
  std::optional<std::string> repo() const { return githubRepo ? githubRepo : folderRepo; }
  // The folder's last path component, or "Unknown folder".
  std::string folderName() const;
  // The title of the one chat when there is exactly one and it has a title; else folderName().
  std::string displayTitle() const;
  // The context all chats share; else the folder's name when the title differs from it.
  std::optional<std::string> sourceContext() const;
  // The provider's own usage in the summary, or nullptr.
  const AgentUsage* usage() const;
};

// The last component of a file path: trailing slashes are ignored, and the
// root stays "/".
std::string lastPathComponent(std::string_view path);

void read(const Decoding::Value& value, Tokens& out);
void read(const Decoding::Value& value, AgentUsage& out);
void read(const Decoding::Value& value, Summary& out);
void read(const Decoding::Value& value, AgentChat& out);
void read(const Decoding::Value& value, AgentChats& out);
// Fails unless the url is an absolute URL with a host.
void read(const Decoding::Value& value, PullRequest& out);
void read(const Decoding::Value& value, FolderSource& out);
void read(const Decoding::Value& value, Project& out);
void read(const Decoding::Value& value, Activity& out);

}  // namespace pendrel
