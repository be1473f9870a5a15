// SetupStepText: the words of one numbered set-up step, and the lines it offers for copying.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace pendrel {

struct SetupStepText {
  std::string title;
  std::optional<std::string> detail;
  // Texts shown for copying under the detail, in order: one copy row each,
  // or, with a block title, one titled block holding them all.
  std::vector<std::string> copies = {};
  std::optional<std::string> blockTitle = std::nullopt;

  friend bool operator==(const SetupStepText&, const SetupStepText&) = default;
};

}  // namespace pendrel
