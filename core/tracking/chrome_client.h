// PendrelChromeClient: asks the running tab hosts which browser tab is active.
#pragma once

#include <future>
#include <optional>
#include <string>

#include "tools/chrome-host/chrome_wire.h"

// No function reports why it found nothing: a missing or foreign socket
// folder, stale sockets, slow, foreign or invalid hosts all count as no answer.
namespace pendrel::PendrelChromeClient {

// Hosts asked per question: the first names in text order.
inline constexpr std::size_t maxEndpoints = 16;
// Seconds one host gets, from connecting to its checked answer.
inline constexpr double exchangeSeconds = 0.9;

// The active tab, computed off the calling thread. Keep the future until it
// is ready: like every std::async future, its destructor waits.
std::future<std::optional<PendrelChromeWire::Reply>> activeTab();

// Asks the hosts in the socket folder in parallel and returns the one "tab"
// answer; none, or two or more, give nothing. Blocks about 0.9 s at worst.
std::optional<PendrelChromeWire::Reply> activeTab(const std::string& directory);

// True when the socket folder holds a socket name of a live host; connects to nothing.
bool helperRunning();

}  // namespace pendrel::PendrelChromeClient
