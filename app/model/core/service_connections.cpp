// Key lengths, the Toggl and GitHub outputs the model reads, and the import notice.
#include "app/model/core/service_connections.h"

#include "app/model/core/decoding.h"

namespace pendrel::ServiceConnections {
namespace {

// The named members of a document's top-level object, read with the record's own keys.
template <typename Read>
auto readObject(std::string_view output, Read read) {
  const JSON root = Decoding::parse(output);
  const Decoding::Where where;
  return read(Decoding::Fields(Decoding::Value{root, where, Decoding::Keys::verbatim}));
}

}  // namespace

bool fitsSecretInput(std::string_view secret) { return secret.size() <= 512; }

std::vector<TogglProject> readTogglProjects(std::string_view output) {
  return Decoding::decode<std::vector<TogglProject>>(output, Decoding::Keys::verbatim);
}

std::int64_t readImportedEntries(std::string_view output) {
  return readObject(output, [](const Decoding::Fields& fields) { return fields.required<std::int64_t>("entries"); });
}

std::string importedEntriesNotice(std::int64_t entries) {
  if (entries == 1) return "Imported 1 Toggl time entry";
  return "Imported " + std::to_string(entries) + " Toggl time entries";
}

GitHubSignIn readGitHubStatus(std::string_view output) {
  return readObject(output, [](const Decoding::Fields& fields) {
    return GitHubSignIn{fields.required<GitHubStatus>("status"), fields.optional<std::string>("login")};
  });
}

}  // namespace pendrel::ServiceConnections
