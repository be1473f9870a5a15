// UpdateFeed: the decoded update feed, the installer and checksum it offers for an architecture, and version order.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pendrel {

struct UpdateFeed {
  std::string version;
  std::optional<std::string> released;
  std::optional<std::string> notes;
  std::optional<std::string> page;
  std::optional<std::map<std::string, std::string>> downloads;
  std::optional<std::map<std::string, std::string>> sha256;
  // Architecture key to the base64 Ed25519 signature of the release's statement.
  std::optional<std::map<std::string, std::string>> signatures;

  friend bool operator==(const UpdateFeed&, const UpdateFeed&) = default;

  // The whole document or nothing: "version" must be a string; the other keys
  // may be absent or null; "page" and every download must parse as a URL;
  // maps hold strings only; other keys are ignored.
  static std::optional<UpdateFeed> decode(std::string_view bytes);

  // The archive to install for the key: only an https address, and only when
  // the feed also gives a valid checksum and a signature of 64 bytes, since
  // nothing else vouches for what is downloaded.
  std::optional<std::string> installer(const std::string& architecture) const;
  // What a manual download opens: the key's https download, else an https page.
  std::optional<std::string> download(const std::string& architecture) const;
  // The key's checksum trimmed of white space and lower-cased, when it is 64 hexadecimal digits.
  std::optional<std::string> checksum(const std::string& architecture) const;
  // The key's signature decoded from base64, when it is 64 bytes.
  std::optional<std::string> signature(const std::string& architecture) const;

  // Whether the candidate version is strictly newer than the reference.
  static bool isNewer(std::string_view candidate, std::string_view reference);
  // The numbers a version text reads as: "v1.2-beta" gives 1 and 2.
  static std::vector<std::int64_t> numbers(std::string_view text);
};

}  // namespace pendrel
