// The feed request and the sentences its failures read as.
#include "app/update/update_check.h"

namespace pendrel::UpdateCheck {
namespace {

// libcurl's reasons come without a full stop; the alert goes on with a sentence of its own.
std::string sentence(std::string text) {
  if (text.empty() || text.back() != '.') text.push_back('.');
  return text;
}

}  // namespace

UpdateFeed loadFeed(const std::string& address, const UpdateInstaller::Transfer& transfer) {
  std::string body;
  try {
    body = UpdateInstaller::fetch(address, transfer);
  } catch (const UpdateInstaller::TransferError& error) {
    if (const auto status = error.status()) {
      throw Failure("The update server answered " + std::to_string(*status) + ".");
    }
    throw Failure(sentence(error.what()));
  }
  auto feed = UpdateFeed::decode(body);
  if (!feed) throw Failure("The update feed couldn't be read.");
  return std::move(*feed);
}

}  // namespace pendrel::UpdateCheck
