// LibCurl: libcurl opened with dlopen and its functions looked up once.
#include "core/engine/external/libcurl.h"

#include <stdexcept>
#include <string>

#include "core/platform/shared_library.h"

namespace pendrel::LibCurl {
namespace {

struct Loaded {
  Functions functions{};
  std::string failure;
};

Loaded load() {
  Loaded loaded;
  void* library = SharedLibrary::open("libcurl.so.4", loaded.failure);
  if (!library) return loaded;
  Functions& f = loaded.functions;
  std::string& failure = loaded.failure;
  decltype(&::curl_global_init) globalInit = nullptr;
  SharedLibrary::bind(library, "curl_global_init", globalInit, failure);
  SharedLibrary::bind(library, "curl_easy_init", f.easyInit, failure);
  SharedLibrary::bind(library, "curl_easy_cleanup", f.easyCleanup, failure);
  SharedLibrary::bind(library, "curl_easy_reset", f.easyReset, failure);
  SharedLibrary::bind(library, "curl_easy_setopt", f.easySetopt, failure);
  SharedLibrary::bind(library, "curl_easy_perform", f.easyPerform, failure);
  SharedLibrary::bind(library, "curl_easy_strerror", f.easyStrerror, failure);
  SharedLibrary::bind(library, "curl_free", f.free, failure);
  SharedLibrary::bind(library, "curl_slist_append", f.slistAppend, failure);
  SharedLibrary::bind(library, "curl_slist_free_all", f.slistFreeAll, failure);
  SharedLibrary::bind(library, "curl_url", f.url, failure);
  SharedLibrary::bind(library, "curl_url_cleanup", f.urlCleanup, failure);
  SharedLibrary::bind(library, "curl_url_get", f.urlGet, failure);
  SharedLibrary::bind(library, "curl_url_set", f.urlSet, failure);
  SharedLibrary::bind(library, "curl_url_strerror", f.urlStrerror, failure);
  if (failure.empty() && globalInit(CURL_GLOBAL_DEFAULT) != CURLE_OK) failure = "curl_global_init failed";
  return loaded;
}

}  // namespace

const Functions& functions() {
  static const Loaded loaded = load();
  if (!loaded.failure.empty()) throw std::runtime_error("libcurl could not be loaded: " + loaded.failure);
  return loaded.functions;
}

}  // namespace pendrel::LibCurl
