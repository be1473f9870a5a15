// Parsers of Slack window titles, web-client addresses, menu titles and typed input.
#include "core/tracking/slack.h"

#include <algorithm>
#include <unicode/uchar.h>

#include "core/platform/unicode.h"
#include "core/tracking/url_parts.h"

namespace pendrel {
namespace {

constexpr std::string_view separator = " - ";
constexpr std::size_t maxNameCharacters = 150;

struct Patterns {
  // An unread counter such as "3 new items".
  unicode::Regex newItems = unicode::Regex::fixed(R"(\A[0-9]+ new items?\z)", {.caseInsensitive = true});
  // The unread mark before the channel: "* ".
  unicode::Regex unreadMark = unicode::Regex::fixed(R"(\A\*\s+)");
  // An unread count before the channel: "(3) ".
  unicode::Regex unreadCount = unicode::Regex::fixed(R"(\A\([0-9]+\) +)");
  unicode::Regex workspaceID = unicode::Regex::fixed(R"(\A[TE][A-Z0-9]{2,31}\z)");
  unicode::Regex channelID = unicode::Regex::fixed(R"(\A[CG][A-Z0-9]{2,31}\z)");
};

const Patterns& patterns() {
  static const Patterns compiled;
  return compiled;
}

std::vector<std::string> split(std::string_view text, std::string_view by) {
  std::vector<std::string> parts;
  while (true) {
    const std::size_t at = text.find(by);
    parts.emplace_back(text.substr(0, at));
    if (at == std::string_view::npos) return parts;
    text.remove_prefix(at + by.size());
  }
}

std::string joined(const std::vector<std::string>& parts, std::size_t from, std::size_t to) {
  std::string out;
  for (std::size_t i = from; i < to; ++i) {
    if (i > from) out += separator;
    out += parts[i];
  }
  return out;
}

// The text without a prefix that an anchored pattern matches.
std::string withoutPrefix(const std::string& text, const unicode::Regex& anchored) {
  const auto match = anchored.firstMatch(text);
  return match ? text.substr(match->end) : text;
}

// Cc and Cf: the control characters a name may not hold.
bool isControl(char32_t c) {
  return (U_GET_GC_MASK(c) & (U_GC_CC_MASK | U_GC_CF_MASK)) != 0;
}

// Letters, marks and digits.
bool isAlphanumeric(char32_t c) {
  return (U_GET_GC_MASK(c) & (U_GC_L_MASK | U_GC_M_MASK | U_GC_N_MASK)) != 0;
}

bool containsAny(std::string_view text, bool (*test)(char32_t)) {
  for (std::size_t i = 0; i < text.size();) {
    if (test(unicode::nextScalar(text, i))) return true;
  }
  return false;
}

// A workspace name as shown or typed: trimmed, composed, 1 to 150 characters,
// no control characters.
std::optional<std::string> validName(std::string_view text) {
  std::string name = unicode::normalized(unicode::trimmed(text), unicode::NormalForm::nfc);
  if (name.empty() || unicode::graphemeCount(name) > maxNameCharacters || containsAny(name, isControl)) {
    return std::nullopt;
  }
  return name;
}

// The text of an optional member: an empty optional when it is missing or
// null, nothing when it has another type.
std::optional<std::optional<std::string>> optionalMember(const JSON& value) {
  if (value.isNull()) return std::optional<std::string>();
  if (const std::string* text = value.string()) return std::optional<std::string>(*text);
  return std::nullopt;
}

}  // namespace

std::string SlackTrackingContext::ruleTitle(std::string_view title) {
  std::vector<std::string> parts = split(title, separator);
  std::erase_if(parts, [](const std::string& part) { return patterns().newItems.matchesWhole(part); });
  if (parts.size() >= 2 && parts.back().starts_with("Slack") &&
      !containsAny(std::string_view(parts.back()).substr(5), isAlphanumeric)) {
    parts.back() = "Slack";
    parts.front() = withoutPrefix(parts.front(), patterns().unreadMark);
  }
  return joined(parts, 0, parts.size());
}

std::optional<SlackTrackingContext> SlackTrackingContext::desktop(std::string_view title) {
  const std::vector<std::string> parts = split(ruleTitle(title), separator);
  if (parts.size() < 3 || parts.back() != "Slack") return std::nullopt;
  const std::optional<std::string> name = validName(joined(parts, 1, parts.size() - 1));
  if (!name || unicode::trimmed(parts.front()).empty()) return std::nullopt;

  const std::string channel = withoutPrefix(parts.front(), patterns().unreadCount);
  std::optional<ChannelRule> rule;
  if (channel.starts_with('#') || unicode::lowercased(channel).ends_with(" (channel)")) {
    rule = ChannelRule::windowTitle(channel + " - " + *name + " - Slack");
  }
  return SlackTrackingContext{std::nullopt, name, rule};
}

std::optional<SlackTrackingContext> SlackTrackingContext::browser(std::string_view address) {
  const URLParts parts(address);
  if (parts.scheme != "https" || parts.hostname() != webClientHost || parts.hasUser()) return std::nullopt;
  if (const auto port = parts.port(); port && !port->empty() && URLParts::portNumber(*port, false) != 443) {
    return std::nullopt;
  }

  const std::vector<std::string> path = split(parts.path, "/");
  if (path.size() < 3 || !path[0].empty() || path[1] != "client") return std::nullopt;
  if (!patterns().workspaceID.matchesWhole(path[2])) return std::nullopt;
  std::optional<ChannelRule> rule;
  if (path.size() > 3 && patterns().channelID.matchesWhole(path[3])) {
    rule = ChannelRule::website("https://" + std::string(webClientHost) + "/client/" + path[2] + "/" + path[3]);
  }
  return SlackTrackingContext{path[2], std::nullopt, rule};
}

std::optional<std::string> SlackTrackingContext::workspaceIDFromInput(std::string_view input) {
  const std::string_view text = unicode::trimmed(input);
  std::string upper = unicode::uppercased(text);
  if (patterns().workspaceID.matchesWhole(upper)) return upper;
  const auto context = browser(text);
  return context ? context->workspaceID : std::nullopt;
}

std::optional<std::string> SlackTrackingContext::workspaceName(std::string_view input) {
  return validName(input);
}

std::optional<std::vector<std::string>> SlackWorkspaceMenu::names(const std::vector<std::string>& titles) {
  const auto end = std::find_if(titles.begin(), titles.end(), [](const std::string& t) { return t.empty(); });
  if (end == titles.end() || end == titles.begin()) return std::nullopt;
  std::vector<std::string> kept;
  std::vector<std::string> folded;
  for (auto title = titles.begin(); title != end; ++title) {
    std::optional<std::string> name = validName(*title);
    if (!name) continue;
    std::string key = unicode::caseFolded(*name);
    if (std::find(folded.begin(), folded.end(), key) != folded.end()) continue;
    folded.push_back(std::move(key));
    kept.push_back(std::move(*name));
  }
  if (kept.empty()) return std::nullopt;
  return kept;
}

JSON SlackWorkspaceClient::toJSON() const {
  JSON json = JSON::object({{"id", id}});
  if (workspaceID) json.set("workspace_id", *workspaceID);
  if (desktopName) json.set("desktop_name", *desktopName);
  json.set("client", client);
  return json;
}

std::optional<SlackWorkspaceClient> SlackWorkspaceClient::fromJSON(const JSON& json) {
  const auto id = json["id"].stringValue();
  const auto client = json["client"].stringValue();
  const auto workspaceID = optionalMember(json["workspace_id"]);
  const auto desktopName = optionalMember(json["desktop_name"]);
  if (!id || !client || !workspaceID || !desktopName) return std::nullopt;
  return SlackWorkspaceClient{*id, *workspaceID, *desktopName, *client};
}

std::optional<SlackWorkspaceClient> SlackWorkspaceClient::match(const SlackTrackingContext& context,
                                                                const std::vector<SlackWorkspaceClient>& mappings) {
  if (context.workspaceID) {
    const auto found = std::find_if(mappings.begin(), mappings.end(), [&](const SlackWorkspaceClient& m) {
      return m.workspaceID == context.workspaceID;
    });
    if (found == mappings.end()) return std::nullopt;
    return *found;
  }
  if (!context.desktopName) return std::nullopt;
  const std::string name = unicode::caseFolded(*context.desktopName);
  std::optional<SlackWorkspaceClient> only;
  for (const SlackWorkspaceClient& mapping : mappings) {
    if (!mapping.desktopName || unicode::caseFolded(*mapping.desktopName) != name) continue;
    if (only) return std::nullopt;
    only = mapping;
  }
  return only;
}

}  // namespace pendrel
