// SessionBusCheck: whether the session bus answers at all, asked before anything of the application waits on it.
#pragma once

#include <chrono>
#include <optional>
#include <string>

#include "app/platform/graphical_session.h"

namespace pendrel::SessionBusCheck {

// The socket the session bus listens on, as the bus library finds it: the
// first unix:path= or unix:abstract= entry of DBUS_SESSION_BUS_ADDRESS
// (an abstract name starts with a NUL byte), else "bus" in
// XDG_RUNTIME_DIR. Nothing for an address of another kind, which is left to
// the bus library.
std::optional<std::string> socket(const GraphicalSession::Variables& variables);

// Whether a bus daemon behind the socket answers the first line of the
// authentication within `patience`. A bus that is not there at all fails at
// once, so true also when nothing listens: the bus library then gives up
// without waiting. False only for a bus that takes the connection and
// keeps silent, on which every later call would wait its own time-out.
bool answers(const std::string& socket, std::chrono::milliseconds patience);

// Points this process, and the programs it starts, at no bus when the
// session bus of the environment does not answer within `patience`; true
// when it did so.
bool leaveSilentBus(std::chrono::milliseconds patience);

}  // namespace pendrel::SessionBusCheck
