// RuntimeLibrary: a shared library the game opens while it runs instead of linking it, so the
// dynamic loader does not bind it (and all it pulls in) before the first frame. Opened
// libraries stay for the rest of the run: what was set up in them must not go away.
//
//     std::string error;
//     void* handle = engine::RuntimeLibrary::open("libcurl.so.4", error);
//     if (!handle) { report(error); }  // "libcurl.so.4 could not be loaded: ..."
#pragma once

#include <string>

namespace engine::RuntimeLibrary {

// The library's handle, or nullptr with `error` saying why it could not be loaded. Its own
// names stay its own (local), so they never stand in for ours nor ours for its.
void* open(const std::string& soname, std::string& error);

// Whether `soname` is in the process already, without loading it.
bool isLoaded(const std::string& soname);

}  // namespace engine::RuntimeLibrary
