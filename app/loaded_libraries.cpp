#include "app/loaded_libraries.h"

#if defined(__EMSCRIPTEN__)

namespace app {

// The browser build is one module: no shared library to keep.
void KeepLoadedLibraries() {}

}  // namespace app

#else

#include <dlfcn.h>
#include <link.h>

#include <string>
#include <vector>

namespace app {

void KeepLoadedLibraries() {
  std::vector<std::string> names;
  dl_iterate_phdr(
      [](dl_phdr_info* info, std::size_t, void* out) {
        if (info->dlpi_name && info->dlpi_name[0] != '\0') {
          static_cast<std::vector<std::string>*>(out)->emplace_back(info->dlpi_name);
        }
        return 0;
      },
      &names);
  for (const std::string& name : names) {
    dlopen(name.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
  }
}

}  // namespace app

#endif
