// Ledger: the in-process grammar run with the app's error texts, and snapshot decoding.
#include "app/model/core/ledger.h"

#include "app/model/core/agent_chat_metadata.h"
#include "core/all/core.h"
#include "core/cli/runner.h"
#include "core/engine/base/values.h"

namespace pendrel::Ledger {

std::string runCommand(const std::vector<std::string>& arguments, const std::optional<std::string>& input,
                       const std::optional<std::string>& secretInput) {
  std::optional<std::string> output;
  try {
    output = CLI::runInProcess(arguments, secretInput ? secretInput : input, Values::processEnvironment(),
                               Core::operations());
  } catch (const EngineError& error) {
    throw CommandError(error.message());
  }
  if (!output) {
    std::string words;
    for (std::size_t i = 0; i < arguments.size() && i < 2; ++i) words += (i ? " " : "") + arguments[i];
    // The apostrophe is ASCII here, unlike most of the app's texts.
    throw CommandError("Quillfen doesn't know the command " + words + ".");
  }
  return *std::move(output);
}

Snapshot decodeSnapshot(std::string_view data) {
  Snapshot snapshot = Decoding::decode<Snapshot>(data, Decoding::Keys::snakeCase);
  AgentChatMetadata::enrich(snapshot.activity);
  return snapshot;
}

std::string failureDescription(const std::exception_ptr& failure) {
  try {
    std::rethrow_exception(failure);
  } catch (const std::exception& error) {
    return error.what();
  } catch (...) {
    return {};
  }
}

}  // namespace pendrel::Ledger
