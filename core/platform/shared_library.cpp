// SharedLibrary: dlopen and dlsym with the loader's reason for a failure.
#include "core/platform/shared_library.h"

#include <dlfcn.h>

namespace pendrel::SharedLibrary {

void* open(const char* soname, std::string& failure) {
  void* library = dlopen(soname, RTLD_NOW | RTLD_LOCAL);
  if (!library) {
    const char* reason = dlerror();
    failure = reason ? reason : std::string(soname) + " not found";
  }
  return library;
}

void* function(void* library, const char* name) { return dlsym(library, name); }

}  // namespace pendrel::SharedLibrary
