// Paint: a colour of the day calendar named by its role, resolved to a colour only when drawn.
#pragma once

#include <optional>
#include <string>

namespace pendrel {

// The calendar decides colours without a toolkit: a token, a project's colour
// or an opacity on either. The widgets resolve it while painting, so a
// project colour chosen meanwhile shows at the next paint.
struct Paint {
  enum class Token { project, secondary, teal, orange, accent, block, card };

  Token token = Token::secondary;
  // The project whose colour `Token::project` stands for; none means the secondary colour.
  std::optional<std::string> project{};
  double opacity = 1;

  static Paint of(Token token, double opacity = 1) { return {token, std::nullopt, opacity}; }
  static Paint projectColor(std::optional<std::string> project, double opacity = 1) {
    return {Token::project, std::move(project), opacity};
  }

  friend bool operator==(const Paint&, const Paint&) = default;
};

}  // namespace pendrel
