// MenuTree: accessibility trees of menus that tests build, with the reads of each element counted.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/ui/rules/core/slack_menu_walk.h"

namespace pendrel::test::MenuTree {

using Element = AccessibilityElement::Element;
using Value = AccessibilityElement::Value;

// An element whose attributes a test lists; every other read fails. It counts the reads of its role.
class Node final : public AccessibilityElement {
 public:
  explicit Node(std::map<std::string, Value, std::less<>> values) : values_(std::move(values)) {}
  std::optional<Value> attribute(std::string_view name) const override {
    if (name == "AXRole") ++roleReads;
    const auto found = values_.find(name);
    if (found == values_.end()) return std::nullopt;
    return found->second;
  }
  mutable int roleReads = 0;

 private:
  std::map<std::string, Value, std::less<>> values_;
};

inline Element node(std::map<std::string, Value, std::less<>> values) {
  return std::make_shared<Node>(std::move(values));
}

// A menu item: its title (none when unreadable), shortcut and modifiers, and a submenu.
inline Element item(std::optional<std::string> title, std::optional<Value> key = std::nullopt,
                    std::optional<Value> modifiers = std::nullopt, Element submenu = nullptr) {
  std::map<std::string, Value, std::less<>> values{{"AXRole", std::string("AXMenuItem")}};
  if (title) values["AXTitle"] = *title;
  if (key) values["AXMenuItemCmdChar"] = *key;
  if (modifiers) values["AXMenuItemCmdModifiers"] = *modifiers;
  if (submenu) values["AXChildren"] = std::vector<Element>{submenu};
  return node(std::move(values));
}
inline Element menu(std::vector<Element> items, std::string role = "AXMenu") {
  return node({{"AXRole", std::move(role)}, {"AXChildren", std::move(items)}});
}
// A menu whose first item is Command-1, listing the names, then a separator and one more item.
inline Element workspaces(std::vector<std::string> names, std::optional<Value> modifiers = std::int64_t{0}) {
  std::vector<Element> items;
  for (std::size_t i = 0; i < names.size(); ++i) {
    items.push_back(i == 0 ? item(names[i], std::string("1"), modifiers) : item(names[i]));
  }
  items.push_back(item(""));
  items.push_back(item("Sign in to another workspace\u2026"));
  return menu(std::move(items));
}
// An application whose menu bar has one item per menu.
inline Element application(std::vector<Element> menus) {
  std::vector<Element> barItems;
  for (Element& m : menus)
    barItems.push_back(node({{"AXRole", std::string("AXMenuBarItem")}, {"AXChildren", std::vector<Element>{m}}}));
  return node({{"AXMenuBar", node({{"AXRole", std::string("AXMenuBar")}, {"AXChildren", std::move(barItems)}})}});
}
// The File menu, whose "Workspace" item holds the submenu.
inline Element fileMenu(Element submenu) {
  return menu({item("New Message"), item("Workspace", std::nullopt, std::nullopt, submenu)});
}

}  // namespace pendrel::test::MenuTree
