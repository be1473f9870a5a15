// The question and answer of the bridge: their JSON form and the checks an answer must pass.
#include <unicode/uchar.h>

#include "core/platform/unicode.h"
#include "core/platform/url_components.h"
#include "tools/chrome-host/chrome_wire.h"

namespace pendrel::PendrelChromeWire {
namespace {

constexpr std::size_t maxURL = 2048;

std::optional<UUID> uuidMember(const JSON& object, std::string_view key) {
  auto text = object[key].stringValue();
  return text ? UUID::parse(*text) : std::nullopt;
}

// Missing or null is absent (an empty optional inside); another type than a
// string makes the message undecodable (nothing).
std::optional<std::optional<std::string>> optionalText(const JSON& object, std::string_view key) {
  const JSON& value = object[key];
  if (value.isNull()) return std::optional<std::string>();
  auto text = value.stringValue();
  if (!text) return std::nullopt;
  return text;
}

// Control (Cc) or format (Cf) characters.
bool hasControlOrFormat(std::string_view text) {
  for (std::size_t offset = 0; offset < text.size();) {
    auto category = u_charType(static_cast<UChar32>(unicode::nextScalar(text, offset)));
    if (category == U_CONTROL_CHAR || category == U_FORMAT_CHAR) return true;
  }
  return false;
}

// Only canonical scheme://host[:port]/path addresses cross the bridge: no
// credentials, query or fragment, and nothing a parser would rewrite.
bool isTabAddress(const std::string& url) {
  if (url.size() > maxURL || hasControlOrFormat(url)) return false;
  auto parts = URLComponents::parse(url);
  if (!parts || parts->composed() != url) return false;
  if (parts->scheme != "http" && parts->scheme != "https") return false;
  if (!parts->host || parts->host->empty()) return false;
  if (parts->path.empty() || parts->path[0] != '/' || parts->path.find('@') != std::string::npos) return false;
  if (parts->user || parts->password) return false;
  return !parts->query && !parts->fragment;
}

bool isProfileLabel(const std::string& label) {
  static const auto pattern = unicode::Regex::fixed(R"(\A[a-zA-Z0-9 _-]{1,40}\z)");
  return pattern.search(label);
}

}  // namespace

std::string_view name(Reply::Status status) { return status == Reply::Status::tab ? "tab" : "no_tab"; }

std::optional<Reply::Status> parseStatus(std::string_view text) {
  if (text == "tab") return Reply::Status::tab;
  if (text == "no_tab") return Reply::Status::noTab;
  return std::nullopt;
}

Request::Request() : Request(1, "snapshot", UUID::random()) {}

Request::Request(std::int64_t version, std::string type, UUID id)
    : version(version), type(std::move(type)), id(id) {}

bool Request::valid() const { return version == 1 && type == "snapshot"; }

JSON Request::toJSON() const {
  return JSON::object({{"version", JSON(version)}, {"type", type}, {"id", id.text()}});
}

std::optional<Request> Request::fromJSON(const JSON& json) {
  if (!json.pairs()) return std::nullopt;
  auto version = json["version"].intValue();
  auto type = json["type"].stringValue();
  auto id = uuidMember(json, "id");
  if (!version || !type || !id) return std::nullopt;
  return Request(*version, *type, *id);
}

Reply::Reply(std::int64_t version, UUID id, Status status, std::optional<std::string> url,
             std::optional<std::string> profile)
    : version(version), id(id), status(status), url(std::move(url)), profile(std::move(profile)) {}

bool Reply::valid(const Request& question) const {
  if (version != 1 || id != question.id) return false;
  if (status == Status::noTab) return !url && !profile;
  return url && isTabAddress(*url) && (!profile || isProfileLabel(*profile));
}

JSON Reply::toJSON() const {
  JSON json = JSON::object(
      {{"version", JSON(version)}, {"id", id.text()}, {"status", name(status)}});
  if (url) json.set("url", *url);
  if (profile) json.set("profile", *profile);
  return json;
}

std::optional<Reply> Reply::fromJSON(const JSON& json) {
  if (!json.pairs()) return std::nullopt;
  auto version = json["version"].intValue();
  auto id = uuidMember(json, "id");
  auto statusText = json["status"].stringValue();
  auto status = statusText ? parseStatus(*statusText) : std::nullopt;
  auto url = optionalText(json, "url");
  auto profile = optionalText(json, "profile");
  if (!version || !id || !status || !url || !profile) return std::nullopt;
  return Reply(*version, *id, *status, *url, *profile);
}

}  // namespace pendrel::PendrelChromeWire
