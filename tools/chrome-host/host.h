// PendrelChromeHost: relays one question and one answer per connection between the application and the browser.
#pragma once

#include <functional>
#include <string>

namespace pendrel::PendrelChromeHost {

// Seconds one exchange may take, from the accepted connection to the answer
// written back.
inline constexpr double exchangeSeconds = 0.75;
// Seconds allowed for a frame that arrives from the browser between exchanges.
inline constexpr double drainSeconds = 0.05;

// True when some browser's manifest, in table order, allows the origin.
bool registered(const std::string& origin, const std::string& home);

// True when the manifest file, at most 4096 bytes, lists 1 to 4 extension
// origins, all of the form "chrome-extension://<32 letters a-p>/", and one of
// them is the origin or the origin followed by "/".
bool manifestAllows(const std::string& origin, const std::string& path);

// Listens on a socket of its own in the folder and relays one exchange per
// connection until the browser closes standard input, a frame the browser
// sends between exchanges cannot be read as an answer, or `authorized` turns
// false when a connection arrives. Removes its socket file before returning.
void serve(const std::string& directory, const std::function<bool()>& authorized);

}  // namespace pendrel::PendrelChromeHost
