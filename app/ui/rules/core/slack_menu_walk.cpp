// The walk over Slack's menus to the submenu that lists its workspaces.
#include "app/ui/rules/core/slack_menu_walk.h"

#include <algorithm>

#include "core/tracking/slack.h"

namespace pendrel {

AccessibilityElement::~AccessibilityElement() = default;

namespace SlackMenuWalk {
namespace {

using Element = AccessibilityElement::Element;

template <class T>
std::optional<T> read(const AccessibilityElement& element, std::string_view name) {
  auto value = element.attribute(name);
  if (!value) return std::nullopt;
  if (auto* typed = std::get_if<T>(&*value)) return std::move(*typed);
  return std::nullopt;
}

// A list that holds anything but elements is no list of children.
std::vector<Element> children(const AccessibilityElement& element) {
  auto list = read<std::vector<Element>>(element, "AXChildren");
  if (!list || std::find(list->begin(), list->end(), nullptr) != list->end()) return {};
  return std::move(*list);
}

// The names a candidate lists, when it is the workspace submenu.
std::optional<std::vector<std::string>> workspaceNames(const AccessibilityElement& candidate) {
  if (read<std::string>(candidate, "AXRole") != "AXMenu") return std::nullopt;
  const std::vector<Element> items = children(candidate);
  if (items.empty()) return std::nullopt;
  if (read<std::string>(*items.front(), "AXMenuItemCmdChar") != "1") return std::nullopt;
  // Command-1 with any further modifier is some other command.
  if (read<std::int64_t>(*items.front(), "AXMenuItemCmdModifiers") != 0) return std::nullopt;
  std::vector<std::string> titles;
  titles.reserve(items.size());
  for (const Element& item : items) titles.push_back(read<std::string>(*item, "AXTitle").value_or(""));
  return SlackWorkspaceMenu::names(titles);
}

}  // namespace

SlackWorkspaceDiscovery walk(const AccessibilityElement& application) {
  const auto menuBar = read<Element>(application, "AXMenuBar");
  if (!menuBar || !*menuBar) return SlackWorkspaceDiscovery::of(SlackWorkspaceDiscovery::Kind::unavailable);
  // Menu-bar items, their menus, those menus' items, and the items' submenus.
  std::vector<Element> candidates = children(**menuBar);
  for (int level = 0; level < 3; ++level) {
    std::vector<Element> below;
    for (const Element& element : candidates) {
      for (Element& child : children(*element)) below.push_back(std::move(child));
    }
    candidates = std::move(below);
  }
  for (const Element& candidate : candidates) {
    if (auto names = workspaceNames(*candidate)) return SlackWorkspaceDiscovery::found(std::move(*names));
  }
  return SlackWorkspaceDiscovery::of(SlackWorkspaceDiscovery::Kind::unavailable);
}

}  // namespace SlackMenuWalk
}  // namespace pendrel
