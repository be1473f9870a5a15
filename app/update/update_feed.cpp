// UpdateFeed: all-or-nothing decoding, the version reader and comparison, and the https-only look-ups.
#include "app/update/update_feed.h"

#include <algorithm>
#include <charconv>
#include <exception>

#include "app/update/release_signature.h"
#include "core/engine/base/json.h"
#include "core/platform/unicode.h"
#include "core/platform/url_components.h"

namespace pendrel {
namespace {

// Spaces and tabs, but not line breaks: a version or checksum on a line of its own is not repaired.
bool isSpace(char32_t scalar) {
  switch (scalar) {
    case U'\n': case U'\v': case U'\f': case U'\r': case U'\u0085': case U'\u2028': case U'\u2029':
      return false;
    default:
      return unicode::isWhiteSpace(scalar);
  }
}

// A present value of the wrong kind makes the whole document undecodable.
struct Undecodable {};

std::optional<std::string> optionalString(const JSON& value) {
  if (value.isNull()) return std::nullopt;
  if (const auto* text = value.string()) return *text;
  throw Undecodable{};
}

std::string url(const std::string& text) {
  if (!URLComponents::parse(text)) throw Undecodable{};
  return text;
}

std::optional<std::map<std::string, std::string>> stringMap(const JSON& value, bool urls) {
  if (value.isNull()) return std::nullopt;
  const auto* pairs = value.pairs();
  if (pairs == nullptr) throw Undecodable{};
  std::map<std::string, std::string> result;
  for (const auto& [key, item] : *pairs) {
    const auto* text = item.string();
    if (text == nullptr) throw Undecodable{};
    // The first of two equal keys counts, as every look-up of the document reads it.
    result.emplace(key, urls ? url(*text) : *text);
  }
  return result;
}

std::optional<std::string> entry(const std::optional<std::map<std::string, std::string>>& map,
                                 const std::string& key) {
  if (!map) return std::nullopt;
  const auto found = map->find(key);
  if (found == map->end()) return std::nullopt;
  return found->second;
}

bool isHttps(const std::string& address) {
  const auto parts = URLComponents::parse(address);
  return parts && parts->scheme && unicode::lowercased(*parts->scheme) == "https" && parts->host &&
         !parts->host->empty();
}

std::int64_t pieceNumber(std::string_view piece) {
  std::size_t end = 0;
  for (const auto character : unicode::graphemes(piece)) {
    if (!unicode::isNumberCharacter(character)) break;
    end += character.size();
  }
  const std::string_view run = piece.substr(0, end);
  if (run.empty() || !std::all_of(run.begin(), run.end(), [](char c) { return c >= '0' && c <= '9'; })) return 0;
  std::int64_t value = 0;
  const auto [next, error] = std::from_chars(run.data(), run.data() + run.size(), value);
  return error == std::errc() && next == run.data() + run.size() ? value : 0;
}

}  // namespace

std::optional<UpdateFeed> UpdateFeed::decode(std::string_view bytes) {
  JSON document;
  try {
    document = JSON::parse(bytes);
  } catch (const std::exception&) {
    return std::nullopt;
  }
  if (document.pairs() == nullptr) return std::nullopt;
  try {
    const auto* version = document["version"].string();
    if (version == nullptr) return std::nullopt;
    UpdateFeed feed;
    feed.version = *version;
    feed.released = optionalString(document["released"]);
    feed.notes = optionalString(document["notes"]);
    if (auto page = optionalString(document["page"])) feed.page = url(*page);
    feed.downloads = stringMap(document["downloads"], true);
    feed.sha256 = stringMap(document["sha256"], false);
    feed.signatures = stringMap(document["signatures"], false);
    return feed;
  } catch (const Undecodable&) {
    return std::nullopt;
  }
}

std::optional<std::string> UpdateFeed::installer(const std::string& architecture) const {
  auto address = entry(downloads, architecture);
  if (!address || !isHttps(*address) || !checksum(architecture) || !signature(architecture)) return std::nullopt;
  return address;
}

std::optional<std::string> UpdateFeed::download(const std::string& architecture) const {
  if (auto address = entry(downloads, architecture); address && isHttps(*address)) return address;
  if (page && isHttps(*page)) return page;
  return std::nullopt;
}

std::optional<std::string> UpdateFeed::checksum(const std::string& architecture) const {
  const auto value = entry(sha256, architecture);
  if (!value) return std::nullopt;
  const std::string_view text = unicode::trimmed(*value, isSpace);
  if (text.size() != 64 || !std::all_of(text.begin(), text.end(), [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
      })) {
    return std::nullopt;
  }
  std::string lower(text);
  std::transform(lower.begin(), lower.end(), lower.begin(), [](char c) { return c >= 'A' && c <= 'F' ? c + 32 : c; });
  return lower;
}

std::optional<std::string> UpdateFeed::signature(const std::string& architecture) const {
  const auto value = entry(signatures, architecture);
  if (!value) return std::nullopt;
  auto bytes = ReleaseSignature::decodeBase64(*value);
  if (!bytes || bytes->size() != ReleaseSignature::signatureSize) return std::nullopt;
  return bytes;
}

std::vector<std::int64_t> UpdateFeed::numbers(std::string_view text) {
  std::string_view rest = unicode::trimmed(text, isSpace);
  while (!rest.empty() && (rest.front() == 'v' || rest.front() == 'V')) rest.remove_prefix(1);
  // The first piece between hyphens: leading hyphens are skipped, a suffix after the next one ignored.
  while (!rest.empty() && rest.front() == '-') rest.remove_prefix(1);
  rest = rest.substr(0, rest.find('-'));
  std::vector<std::int64_t> result;
  while (!rest.empty()) {
    const auto dot = rest.find('.');
    const std::string_view piece = rest.substr(0, dot);
    if (!piece.empty()) result.push_back(pieceNumber(piece));
    rest = dot == std::string_view::npos ? std::string_view() : rest.substr(dot + 1);
  }
  return result;
}

bool UpdateFeed::isNewer(std::string_view candidate, std::string_view reference) {
  const auto a = numbers(candidate);
  const auto b = numbers(reference);
  for (std::size_t i = 0; i < std::max(a.size(), b.size()); ++i) {
    const std::int64_t left = i < a.size() ? a[i] : 0;
    const std::int64_t right = i < b.size() ? b[i] : 0;
    if (left != right) return left > right;
  }
  return false;
}

}  // namespace pendrel
