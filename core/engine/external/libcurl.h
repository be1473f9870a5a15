// LibCurl: libcurl's functions, loaded when the first request needs them rather than at start.
#pragma once

#include <curl/curl.h>

namespace pendrel::LibCurl {

// libcurl's own dependencies (TLS, Kerberos, LDAP and more) take most of a
// short command's start-up, and most commands never speak HTTP.
struct Functions {
  decltype(&::curl_easy_init) easyInit;
  decltype(&::curl_easy_cleanup) easyCleanup;
  decltype(&::curl_easy_reset) easyReset;
  decltype(&::curl_easy_setopt) easySetopt;
  decltype(&::curl_easy_perform) easyPerform;
  decltype(&::curl_easy_strerror) easyStrerror;
  decltype(&::curl_free) free;
  decltype(&::curl_slist_append) slistAppend;
  decltype(&::curl_slist_free_all) slistFreeAll;
  decltype(&::curl_url) url;
  decltype(&::curl_url_cleanup) urlCleanup;
  decltype(&::curl_url_get) urlGet;
  decltype(&::curl_url_set) urlSet;
  decltype(&::curl_url_strerror) urlStrerror;
};

// The functions of the system's libcurl (soname libcurl.so.4), loaded and
// globally initialised once per process. Throws std::runtime_error "libcurl
// could not be loaded: " and the loader's reason.
const Functions& functions();

}  // namespace pendrel::LibCurl
