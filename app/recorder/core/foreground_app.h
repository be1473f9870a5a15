// ForegroundApp: the application in front at a sample, and the name to show for it.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace pendrel {

struct ForegroundApp {
  std::string id;
  std::string name;

  // "Codex" for the Codex desktop application, whatever name the system
  // reports for it; the recorded name for every other application.
  std::string displayName() const;
  static std::string displayName(std::string_view name, const std::optional<std::string>& bundleID);

  // Field by field, canonically equivalent texts being equal.
  friend bool operator==(const ForegroundApp& a, const ForegroundApp& b);
};

}  // namespace pendrel
