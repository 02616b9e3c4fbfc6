// CurlLibrary: libcurl, loaded when the first downloader is made rather than when the game
// starts. Linked in, the library and the thirty it pulls (TLS, Kerberos, LDAP, SSH...) were
// bound before the first frame could be shown, and held about 5 MiB of pages in every run,
// though a run on the desktop downloads nothing unless a promotion server is set. The library
// stays loaded for the rest of the run once it was, and is set up once, on the thread that
// loads it: the main thread, since TLS keeps state of the thread that set it up, which a
// download thread would take with it when it ends.
//
//     std::string error;
//     const CurlLibrary* curl = CurlLibrary::load("libcurl.so.4", error);
//     if (!curl) { report(error); }  // "libcurl.so.4 could not be loaded: ..."
//     CURL* handle = curl->easyInit();
#pragma once

#include <curl/curl.h>

#include <string>

namespace engine::network {

class CurlLibrary {
  public:
    // The library `soname`, loaded on first use from any thread; nullptr with `error` set when
    // it is missing or lacks an entry point (the next call tries again).
    static const CurlLibrary* load(const std::string& soname, std::string& error);
    // Whether `soname` is in the process already, without loading it.
    static bool isLoaded(const std::string& soname);

    // The entry points the downloader uses (curl_easy_init is easyInit, and so on).
    decltype(&curl_easy_init) easyInit = nullptr;
    decltype(&curl_easy_cleanup) easyCleanup = nullptr;
    decltype(&curl_easy_setopt) easySetopt = nullptr;
    decltype(&curl_easy_getinfo) easyGetinfo = nullptr;
    decltype(&curl_easy_strerror) easyStrerror = nullptr;
    decltype(&curl_multi_init) multiInit = nullptr;
    decltype(&curl_multi_cleanup) multiCleanup = nullptr;
    decltype(&curl_multi_add_handle) multiAddHandle = nullptr;
    decltype(&curl_multi_remove_handle) multiRemoveHandle = nullptr;
    decltype(&curl_multi_perform) multiPerform = nullptr;
    decltype(&curl_multi_poll) multiPoll = nullptr;
    decltype(&curl_multi_wakeup) multiWakeup = nullptr;
    decltype(&curl_multi_info_read) multiInfoRead = nullptr;

  private:
    CurlLibrary() = default;
    decltype(&curl_global_init) globalInit = nullptr;
};

}  // namespace engine::network
