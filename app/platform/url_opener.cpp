// Opening addresses through GIO, which finds the desktop's default handler of a scheme and reports whether it started.
#include "app/platform/url_opener.h"

#include <gio/gio.h>

#include <algorithm>
#include <array>
#include <string>

#include "core/platform/url_components.h"

namespace pendrel::UrlOpener {

namespace {

// Schemes that reach the web or local files: only https among them opens.
constexpr std::array<std::string_view, 6> webSchemes = {"http", "https", "ftp", "file", "data", "javascript"};

bool plainText(std::string_view url) {
  return std::none_of(url.begin(), url.end(), [](char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte <= 0x20 || byte == 0x7F || c == '"' || c == '\'' || c == '<' || c == '>' || c == '\\';
  });
}

std::string lowercase(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](char c) { return c >= 'A' && c <= 'Z' ? c + 32 : c; });
  return text;
}

// The address's scheme in lower case, when it is an absolute URL without
// blanks or quotes.
std::optional<std::string> schemeOf(std::string_view url) {
  if (!plainText(url)) return std::nullopt;
  const auto parts = URLComponents::parse(url);
  if (!parts || !parts->scheme) return std::nullopt;
  return lowercase(*parts->scheme);
}

bool opensAsAppLink(const std::string& scheme) {
  return std::find(webSchemes.begin(), webSchemes.end(), scheme) == webSchemes.end();
}

GAppInfo* handler(const std::string& scheme) { return g_app_info_get_default_for_uri_scheme(scheme.c_str()); }

}  // namespace

bool isWebAddress(std::string_view url) {
  if (!plainText(url)) return false;
  const auto parts = URLComponents::parse(url);
  return parts && parts->scheme && lowercase(*parts->scheme) == "https" && parts->host && !parts->host->empty();
}

bool hasHandler(std::string_view url) {
  const auto scheme = schemeOf(url);
  if (!scheme) return false;
  GAppInfo* info = handler(*scheme);
  if (info == nullptr) return false;
  g_object_unref(info);
  return true;
}

bool open(std::string_view url) {
  const auto scheme = schemeOf(url);
  if (!scheme || (*scheme == "https" ? !isWebAddress(url) : !opensAsAppLink(*scheme))) return false;
  GAppInfo* info = handler(*scheme);
  if (info == nullptr) return false;
  const std::string address(url);
  GList* uris = g_list_append(nullptr, const_cast<char*>(address.c_str()));
  GError* error = nullptr;
  const bool started = g_app_info_launch_uris(info, uris, nullptr, &error) != FALSE;
  if (error != nullptr) g_error_free(error);
  g_list_free(uris);
  g_object_unref(info);
  return started;
}

}  // namespace pendrel::UrlOpener
