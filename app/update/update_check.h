// UpdateCheck::loadFeed: one request for the update feed, and why it failed in words an alert can show.
#pragma once

#include <stdexcept>
#include <string>

#include "app/update/update_download.h"
#include "app/update/update_feed.h"

namespace pendrel::UpdateCheck {

// A check that found no feed. The description is one or more sentences,
// each ended with a full stop.
class Failure : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The feed at the address, fetched with the transfer's limits. Throws
// Failure: "The update server answered N." for a status outside 200 to 299,
// "The update feed couldn't be read." for a document that does not decode,
// and the transfer's own reason otherwise.
UpdateFeed loadFeed(const std::string& address, const UpdateInstaller::Transfer& transfer);

}  // namespace pendrel::UpdateCheck
