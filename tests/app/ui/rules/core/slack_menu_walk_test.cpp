// The walk over an application's menu tree to the submenu that lists Slack's workspaces.
#include "app/ui/rules/core/slack_menu_walk.h"

#include <gtest/gtest.h>

#include "tests/app/ui/rules/core/menu_tree.h"

namespace pendrel {
namespace {

using namespace test::MenuTree;
using Kind = SlackWorkspaceDiscovery::Kind;

TEST(SlackMenuWalk, FindsTheWorkspaceSubmenuThreeLevelsBelowTheMenuBar) {
  struct Case {
    const char* what;
    Element app;
    SlackWorkspaceDiscovery outcome;
  };
  const auto found = [](std::vector<std::string> names) { return SlackWorkspaceDiscovery::found(std::move(names)); };
  const SlackWorkspaceDiscovery unavailable = SlackWorkspaceDiscovery::of(Kind::unavailable);
  const Case cases[] = {
      {"a submenu of the second menu", application({menu({item("About")}), fileMenu(workspaces({"Acme HQ", "Side"}))}),
       found({"Acme HQ", "Side"})},
      {"names equal but for case", application({fileMenu(workspaces({" Acme ", "ACME", "Beta"}))}),
       found({"Acme", "Beta"})},
      {"Command-Shift-1", application({fileMenu(workspaces({"Acme"}, std::int64_t{1}))}), unavailable},
      {"modifiers that are no integer", application({fileMenu(workspaces({"Acme"}, std::string("0")))}), unavailable},
      {"modifiers unreadable", application({fileMenu(workspaces({"Acme"}, std::nullopt))}), unavailable},
      {"a top-level menu with Command-1", application({workspaces({"Acme"})}), unavailable},
      {"a submenu too deep",
       application({fileMenu(menu({item("More", std::nullopt, std::nullopt, workspaces({"Acme"}))}))}), unavailable},
      {"a submenu that is no menu",
       application({fileMenu(menu({item("Acme", std::string("1"), std::int64_t{0}), item("")}, "AXGroup"))}),
       unavailable},
      {"an empty submenu", application({fileMenu(menu({}))}), unavailable},
      {"no menu bar", node({}), unavailable},
      {"a menu bar that is no element", node({{"AXMenuBar", std::string("menu bar")}}), unavailable},
      {"a menu bar without items", node({{"AXMenuBar", node({{"AXChildren", std::string("none")}})}}), unavailable},
      {"children that are not all elements",
       application({menu({item("Workspace", std::nullopt, std::nullopt, workspaces({"Acme"})), nullptr})}),
       unavailable},
  };
  for (const Case& c : cases) EXPECT_EQ(SlackMenuWalk::walk(*c.app), c.outcome) << c.what;
}

TEST(SlackMenuWalk, GoesOnAfterASubmenuThatYieldsNoNames) {
  // Command-1 first, but no separator; then one whose first title is unreadable; then the workspaces.
  const Element noSeparator = menu({item("Acme", std::string("1"), std::int64_t{0}), item("Beta")});
  const Element unreadableFirst = menu({item(std::nullopt, std::string("1"), std::int64_t{0}), item("Beta"), item("")});
  const Element onlySeparator = menu({item("", std::string("1"), std::int64_t{0}), item("Acme")});
  const Element names = workspaces({"Acme HQ"});
  const Element later = workspaces({"Never read"});
  const Element app = application(
      {fileMenu(noSeparator), fileMenu(unreadableFirst), fileMenu(onlySeparator),
       menu({item("Window", std::nullopt, std::nullopt, names), item("Other", std::nullopt, std::nullopt, later)})});
  EXPECT_EQ(SlackMenuWalk::walk(*app), SlackWorkspaceDiscovery::found({"Acme HQ"}));
  EXPECT_EQ(static_cast<const Node&>(*names).roleReads, 1);
  EXPECT_EQ(static_cast<const Node&>(*later).roleReads, 0) << "the walk stops at the first names";
}

}  // namespace
}  // namespace pendrel
