/*
 * Binds libcurl's functions at run time and keeps one table of function pointers for each library
 * name. load() opens the library, looks up its functions, runs the global set-up and only then
 * stores the table, so a failure at any step stores nothing. One mutex is held throughout, so
 * threads that ask at the same moment get the same finished table.
 */
#include "engine/platform/network/CurlLibrary.h"

#include <dlfcn.h>

#include <map>
#include <memory>
#include <mutex>

#include "engine/base/Log.h"
#include "engine/platform/RuntimeLibrary.h"

namespace engine::network {
namespace {

// Keeps only the first name that was not found, so load() can run every lookup and check once at
// the end. A library lacking both curl_multi_poll and curl_multi_wakeup is reported as having no
// curl_multi_poll.
template <typename Function>
bool find(void* library, const char* name, Function& function, std::string& missing) {
    function = reinterpret_cast<Function>(dlsym(library, name));
    if (function == nullptr && missing.empty()) {
        missing = name;
    }
    return function != nullptr;
}

}  // namespace

const CurlLibrary* CurlLibrary::load(const std::string& soname, std::string& error) {
    // Libraries loaded so far, by name: each is loaded and set up once and never let go, not
    // even at exit, where a downloader kept by a static object may still be winding down.
    static std::mutex* mutex = new std::mutex;
    static auto* loaded = new std::map<std::string, std::unique_ptr<CurlLibrary>>;
    std::lock_guard<std::mutex> lock(*mutex);
    if (auto it = loaded->find(soname); it != loaded->end()) {
        return it->second.get();
    }
    void* handle = RuntimeLibrary::open(soname, error);
    if (handle == nullptr) {
        return nullptr;
    }
    std::unique_ptr<CurlLibrary> curl(new CurlLibrary);
    std::string missing;
    find(handle, "curl_global_init", curl->globalInit, missing);
    find(handle, "curl_easy_init", curl->easyInit, missing);
    find(handle, "curl_easy_cleanup", curl->easyCleanup, missing);
    find(handle, "curl_easy_setopt", curl->easySetopt, missing);
    find(handle, "curl_easy_getinfo", curl->easyGetinfo, missing);
    find(handle, "curl_easy_strerror", curl->easyStrerror, missing);
    find(handle, "curl_multi_init", curl->multiInit, missing);
    find(handle, "curl_multi_cleanup", curl->multiCleanup, missing);
    find(handle, "curl_multi_add_handle", curl->multiAddHandle, missing);
    find(handle, "curl_multi_remove_handle", curl->multiRemoveHandle, missing);
    find(handle, "curl_multi_perform", curl->multiPerform, missing);
    find(handle, "curl_multi_poll", curl->multiPoll, missing);
    find(handle, "curl_multi_wakeup", curl->multiWakeup, missing);
    find(handle, "curl_multi_info_read", curl->multiInfoRead, missing);
    if (!missing.empty()) {
        error = soname + " has no " + missing + " (a libcurl older than 7.68?)";
        return nullptr;
    }
    // Must succeed before the table is handed out: callers go straight to easyInit(), and
    // globalInit is private to this class.
    if (curl->globalInit(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
        error = soname + " could not be initialised";
        return nullptr;
    }
    log("Download: loaded %s", soname.c_str());
    // The map owns the table through a pointer, so the address returned here stays valid as other
    // libraries are added.
    return ((*loaded)[soname] = std::move(curl)).get();
}

// Does not look in load()'s map, so true does not mean the functions were bound and set up.
bool CurlLibrary::isLoaded(const std::string& soname) {
    return RuntimeLibrary::isLoaded(soname);
}

}  // namespace engine::network
