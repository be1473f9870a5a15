// AgentChats: a group's chats packed, read out as AgentChat values, and read from the document.
#include <algorithm>
#include <limits>
#include <stdexcept>

#include "app/model/core/activity_records.h"

namespace pendrel {

AgentChats::AgentChats(const std::vector<AgentChat>& chats) {
  for (const AgentChat& chat : chats) push_back(chat);
  shrinkToFit();
}

void AgentChats::push_back(const AgentChat& chat) {
  constexpr std::size_t most = std::numeric_limits<std::uint32_t>::max();
  if (size() == most || chat.id.size() > most - ids_.size()) {
    throw std::length_error("One group holds too many chats.");
  }
  ids_ += chat.id;
  ends_.push_back(static_cast<std::uint32_t>(ids_.size()));
  lastAt_.push_back(chat.lastAt);
  if (chat.title || chat.sourceContext || chat.claudeDesktopID) {
    details_.push_back({static_cast<std::uint32_t>(size() - 1), chat.title, chat.sourceContext, chat.claudeDesktopID});
  }
}

std::string_view AgentChats::id(std::size_t index) const {
  if (index >= size()) throw std::out_of_range("No chat at this index.");
  const std::size_t start = index == 0 ? 0 : ends_[index - 1];
  return std::string_view(ids_).substr(start, ends_[index] - start);
}

std::vector<AgentChats::Details>::const_iterator AgentChats::detailsAt(std::size_t index) const {
  return std::lower_bound(details_.begin(), details_.end(), index,
                          [](const Details& details, std::size_t wanted) { return details.index < wanted; });
}

AgentChat AgentChats::at(std::size_t index) const {
  AgentChat chat{std::string(id(index)), lastAt_[index]};
  if (const auto found = detailsAt(index); found != details_.end() && found->index == index) {
    chat.title = found->title;
    chat.sourceContext = found->sourceContext;
    chat.claudeDesktopID = found->claudeDesktopID;
  }
  return chat;
}

void AgentChats::setDetails(std::size_t index, std::optional<std::string> title,
                            std::optional<std::string> sourceContext, std::optional<std::string> claudeDesktopID) {
  if (index >= size()) throw std::out_of_range("No chat at this index.");
  const auto place = details_.begin() + (detailsAt(index) - details_.cbegin());
  const bool held = place != details_.end() && place->index == index;
  if (!title && !sourceContext && !claudeDesktopID) {
    if (held) details_.erase(place);
    return;
  }
  Details details{static_cast<std::uint32_t>(index), std::move(title), std::move(sourceContext),
                  std::move(claudeDesktopID)};
  if (held) {
    *place = std::move(details);
  } else {
    details_.insert(place, std::move(details));
  }
}

void AgentChats::shrinkToFit() {
  ids_.shrink_to_fit();
  ends_.shrink_to_fit();
  lastAt_.shrink_to_fit();
  details_.shrink_to_fit();
}

void read(const Decoding::Value& value, AgentChats& out) {
  const JSON::Array* items = value.json.arrayValue();
  if (!items) value.where.fail("must be a list");
  out = AgentChats();
  AgentChat chat;
  for (std::size_t i = 0; i < items->size(); ++i) {
    const Decoding::Where where = value.where.element(i);
    read(Decoding::Value{(*items)[i], where, value.keys}, chat);
    out.push_back(chat);
  }
  out.shrinkToFit();
}

}  // namespace pendrel
