// UpdateInstaller::Failure texts and the tool runner on the core's process runner.
#include "app/update/update_failure.h"

#include "core/platform/process.h"
#include "core/platform/unicode.h"

namespace pendrel::UpdateInstaller {
namespace {

std::string prefix(Failure::Kind kind) {
  switch (kind) {
    case Failure::Kind::download: return "The download failed. ";
    case Failure::Kind::image: return "The installer couldn't be opened. ";
    case Failure::Kind::signature: return "The new version didn't pass the security check. ";
    case Failure::Kind::version: return "";
    case Failure::Kind::install: return "The update couldn't be installed. ";
    case Failure::Kind::checksum: return "The downloaded installer doesn't match the published checksum.";
  }
  return "";
}

}  // namespace

Failure::Failure(Kind kind, std::string detail)
    : kind_(kind),
      detail_(kind == Kind::checksum ? std::string() : std::move(detail)),
      description_(prefix(kind) + detail_) {}

std::string toolText(const std::string& tool, const std::string& output) {
  std::string text(unicode::trimmed(unicode::decodeLossy(output)));
  return text.empty() ? tool + " failed." : text;
}

std::string run(const std::string& tool, const std::vector<std::string>& arguments) {
  Process::Request request;
  request.program = tool;
  request.arguments = arguments;
  const Process::Result result = Process::run(request);
  // Standard output first, then standard error: one text, as one pipe would give it.
  const std::string output = result.output + result.error;
  if (result.status != 0) throw ToolError(result.status, toolText(tool, output));
  return std::string(unicode::trimmed(unicode::decodeLossy(output)));
}

}  // namespace pendrel::UpdateInstaller
