#include "engine/platform/RuntimeLibrary.h"

#include <dlfcn.h>

namespace engine::RuntimeLibrary {

void* open(const std::string& soname, std::string& error) {
    // RTLD_NODELETE: a library set up once must not go away under a later caller.
    void* handle = dlopen(soname.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
    if (handle == nullptr) {
        const char* why = dlerror();
        error = soname + " could not be loaded: " + (why ? why : "unknown reason");
    }
    return handle;
}

bool isLoaded(const std::string& soname) {
    void* handle = dlopen(soname.c_str(), RTLD_LAZY | RTLD_NOLOAD);
    if (handle != nullptr) {
        dlclose(handle);  // only the reference RTLD_NOLOAD added
    }
    return handle != nullptr;
}

}  // namespace engine::RuntimeLibrary
