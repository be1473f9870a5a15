// SlackMenuWalk: the outcomes of looking for Slack's workspaces, and the walk over an application's menu tree.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace pendrel {

// What one look at the Slack desktop application found.
struct SlackWorkspaceDiscovery {
  enum class Kind {
    // The workspace names, in menu order; never empty.
    found,
    // No running application is Slack.
    slackClosed,
    // Slack runs, but its windows cannot be looked into.
    needsAccessibility,
    // Slack runs and may be looked into, but no workspace menu could be read.
    unavailable,
  };
  Kind kind = Kind::unavailable;
  std::vector<std::string> names = {};

  static SlackWorkspaceDiscovery found(std::vector<std::string> names) { return {Kind::found, std::move(names)}; }
  static SlackWorkspaceDiscovery of(Kind kind) { return {kind, {}}; }
  friend bool operator==(const SlackWorkspaceDiscovery&, const SlackWorkspaceDiscovery&) = default;
};

// One element of an application's accessibility tree, as a platform that
// exposes menus hands it over. Every read may fail (nothing), and a value
// may have any of the types an attribute can hold.
class AccessibilityElement {
 public:
  using Element = std::shared_ptr<const AccessibilityElement>;
  using Value = std::variant<std::string, std::int64_t, Element, std::vector<Element>>;

  virtual ~AccessibilityElement();
  virtual std::optional<Value> attribute(std::string_view name) const = 0;
};

namespace SlackMenuWalk {

// How long one request to the application may wait for its answer.
inline constexpr std::chrono::milliseconds messagingTimeout{100};

// The workspace names of the application's menus: its "AXMenuBar" (an
// element, else `unavailable`); then the elements three levels below the
// menu-bar items (menu, item, submenu), in menu order; the first of them
// whose "AXRole" is "AXMenu", whose first child has "AXMenuItemCmdChar"
// "1" and "AXMenuItemCmdModifiers" 0 (Command alone) and whose children's
// "AXTitle"s ("" where unreadable) give names by SlackWorkspaceMenu::names
// gives `found`; with none, `unavailable`. Children are "AXChildren" read as a
// list of elements; any other answer is none.
SlackWorkspaceDiscovery walk(const AccessibilityElement& application);

}  // namespace SlackMenuWalk
}  // namespace pendrel
