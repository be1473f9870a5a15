// LibCurl: libcurl opened with dlopen and its functions looked up once.
#include "core/engine/external/libcurl.h"

#include <dlfcn.h>

#include <stdexcept>
#include <string>

namespace pendrel::LibCurl {
namespace {

struct Loaded {
  Functions functions{};
  std::string failure;
};

template <class Function>
void bind(void* library, const char* name, Function& into, std::string& failure) {
  if (!failure.empty()) return;
  into = reinterpret_cast<Function>(dlsym(library, name));
  if (!into) failure = std::string("no ") + name;
}

Loaded load() {
  Loaded loaded;
  // Never closed: the functions stay in use until the process ends.
  void* library = dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL);
  if (!library) {
    const char* reason = dlerror();
    loaded.failure = reason ? reason : "libcurl.so.4 not found";
    return loaded;
  }
  Functions& f = loaded.functions;
  std::string& failure = loaded.failure;
  decltype(&::curl_global_init) globalInit = nullptr;
  bind(library, "curl_global_init", globalInit, failure);
  bind(library, "curl_easy_init", f.easyInit, failure);
  bind(library, "curl_easy_cleanup", f.easyCleanup, failure);
  bind(library, "curl_easy_reset", f.easyReset, failure);
  bind(library, "curl_easy_setopt", f.easySetopt, failure);
  bind(library, "curl_easy_perform", f.easyPerform, failure);
  bind(library, "curl_easy_strerror", f.easyStrerror, failure);
  bind(library, "curl_free", f.free, failure);
  bind(library, "curl_slist_append", f.slistAppend, failure);
  bind(library, "curl_slist_free_all", f.slistFreeAll, failure);
  bind(library, "curl_url", f.url, failure);
  bind(library, "curl_url_cleanup", f.urlCleanup, failure);
  bind(library, "curl_url_get", f.urlGet, failure);
  bind(library, "curl_url_set", f.urlSet, failure);
  bind(library, "curl_url_strerror", f.urlStrerror, failure);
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
