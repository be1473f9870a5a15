// SharedLibrary: a system library opened with dlopen when first needed, and its functions looked up by name.
#pragma once

#include <string>

namespace pendrel::SharedLibrary {

// Opens the library of the soname for the rest of the process: it is never
// closed, since its functions stay in use until the process ends. Null when it
// cannot be loaded, with the loader's reason in `failure`.
void* open(const char* soname, std::string& failure);

// The address of the library's function of that name; null when it has none.
void* function(void* library, const char* name);

// Sets `into` to the library's function of that name, unless an earlier
// lookup failed; "no " and the name in `failure` when the library lacks it.
template <class Function>
void bind(void* library, const char* name, Function& into, std::string& failure) {
  if (!failure.empty()) return;
  into = reinterpret_cast<Function>(function(library, name));
  if (!into) failure = std::string("no ") + name;
}

}  // namespace pendrel::SharedLibrary
