// ChromeTabs: reading Google Chrome's front tab by asking the browser, and whether it may be asked.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "app/recorder/core/tab_address.h"
#include "core/platform/app_identity.h"

// Chrome on Linux has no scripting interface (its remote debugging port would
// hand the browser to every local process, so it is not used): the read
// answers `unavailable` and the permission check can only tell a Chrome that
// is gone. The decision procedure of a read is kept whole, driven by
// functions, for a platform that can answer its questions.
namespace pendrel::ChromeTabs {

// How the application recognises Google Chrome.
inline constexpr std::string_view bundleID = AppIdentity::chrome;

// Whether the application may automate Chrome.
enum class Access { allowed, needsPermission, denied, notRunning, unavailable };

// The window properties a read asks for.
enum class WindowProperty { mode, url, windowName };

// What one read found in Chrome's front window.
struct Reading {
  enum class Kind {
    // A normal window whose active tab has an http(s) address.
    tab,
    // A normal window whose tab has no such address (a browser page, a new tab).
    normalWindow,
    // An incognito window; nothing of its tab is read.
    privateWindow,
    // Anything else, a front window that changed during the read included.
    unavailable,
  };
  Kind kind = Kind::unavailable;
  // For `tab`: the address, and the name the user gave the window (trimmed;
  // nothing when it is missing or blank).
  std::optional<TabAddress> address = std::nullopt;
  std::optional<std::string> windowName = std::nullopt;

  friend bool operator==(const Reading&, const Reading&) = default;
};

// The unique id of the front window, nothing when Chrome is not frontmost.
using FrontID = std::function<std::optional<std::string>()>;
// One property of the window with the given id, or nothing.
using Properties = std::function<std::optional<std::string>(WindowProperty, const std::string&)>;

// The decision procedure of a read: the front window's mode, then (for a
// normal window) its tab's URL and its given name, and at the end the front
// window's id once more, so that a window that changed during the read gives
// `unavailable`. The given name is asked only for a tab with an address.
Reading readWindow(const FrontID& frontID, const Properties& properties);

// The four-character code of a text: its UTF-8 bytes folded from the first,
// each shifting the value left by 8 bits within 32 bits.
constexpr std::uint32_t fourCC(std::string_view text) {
  std::uint32_t value = 0;
  for (const char byte : text) value = (value << 8) + static_cast<unsigned char>(byte);
  return value;
}

// The front tab of the Chrome process `pid`; never asks the user.
Reading read(pid_t pid);
// Whether the application may automate the Chrome process `pid`, asking the
// user when `prompt` is true and the platform can ask.
Access access(pid_t pid, bool prompt);

}  // namespace pendrel::ChromeTabs
