/*
 * Wraps a library handle: Load makes an object only after a successful dlopen, so name lookups and
 * the closing destructor can rely on the handle.
 */
#include "platform/core/library.h"

#include <dlfcn.h>

namespace qv {

std::unique_ptr<TLibrary> TLibrary::Load(const std::string& path, std::string* error) {
  void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    if (error) *error = dlerror();
    return nullptr;
  }
  return std::unique_ptr<TLibrary>(new TLibrary(handle));
}

TLibrary::~TLibrary() { dlclose(handle_); }

void* TLibrary::GetProcAddress(const std::string& name) const { return dlsym(handle_, name.c_str()); }

}  // namespace qv
