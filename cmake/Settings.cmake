# Values that a maker may change without touching code. Each is compiled in as a default and
# can be overridden at run time by an environment variable of the same name.
set(TESSARO_ASSET_KEY "plume.k4r" CACHE STRING "Key of the asset and saved-value cipher")
set(TESSARO_PROMO_HOST "" CACHE STRING "Promotion server as scheme://host[:port]; empty sends nothing")
set(TESSARO_PROMO_KEY "pelino-quort" CACHE STRING "Access key of the promotion server")
set(TESSARO_HOST_CLASS "kelm/tessaro/NativeCallback" CACHE STRING "The host app's class of static platform calls, fully qualified with slashes")
set(TESSARO_DATA_DIR "" CACHE STRING "Writable directory; empty means the per-user directory")
set(TESSARO_ASSETS "" CACHE STRING "Asset root holding Resources_origin/ and Resources_en/; empty means beside the program")
set(TESSARO_INSTALLED_CONTENT "share/games/kelm-tessaro" CACHE STRING "Where an installed game's content lies under the prefix")
configure_file(${CMAKE_SOURCE_DIR}/cmake/BuildSettings.h.in
               ${CMAKE_BINARY_DIR}/generated/BuildSettings.h @ONLY)
