/*
 * Builds the promotion request URL from two settings, each read from the environment first and
 * from the build otherwise. newGameUrl adds a missing scheme, rejects a foreign one, trims
 * trailing slashes and appends the query with the key escaped; an empty result tells the caller
 * that there is nothing to send to.
 */
#include "game/bridge/services/PromotionServer.h"

#include <cctype>
#include <cstdlib>

#include "BuildSettings.h"
#include "engine/base/Log.h"

namespace {

std::string setting(const char* name, const char* fallback) {
    const char* value = std::getenv(name);
    // A variable set to an empty string counts as unset, so it cannot switch off a host given by
    // the build.
    return value != nullptr && *value != '\0' ? value : fallback;
}

// Query text as a URL carries it: a key with '&', '#' or a blank in it stays one value.
std::string escaped(const std::string& text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (const char raw : text) {
        // The unsigned cast keeps bytes over 127 from going negative, which isalnum and the kHex
        // index need; '&' (0x26) becomes "%26".
        const auto c = static_cast<unsigned char>(raw);
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

std::string lower(std::string text) {
    for (char& c : text) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return text;
}

}  // namespace

namespace PromotionServer {

std::string host() {
    return setting("TESSARO_PROMO_HOST", build_settings::kPromoHost);
}

std::string key() {
    return setting("TESSARO_PROMO_KEY", build_settings::kPromoKey);
}

std::string newGameUrl(const std::string& host, const std::string& key) {
    if (host.empty()) {
        return "";
    }
    std::string server = host;
    const std::size_t scheme = server.find("://");
    if (scheme == std::string::npos) {
        server = "http://" + server;
    } else {
        // Only the copy used for the comparison is lowered: "HTTPS" passes, while "ftp" gives "".
        const std::string name = lower(server.substr(0, scheme));
        if (name != "http" && name != "https") {
            engine::log("promotion: TESSARO_PROMO_HOST is not an http(s) server; no request");
            return "";
        }
    }
    while (!server.empty() && server.back() == '/') {
        server.pop_back();
    }
    return server + "/svtessaro/?" + "key=" + escaped(key) + "&version=" + "4" + "&os=" + "a" +
           "&" + "request=request_newgame";
}

std::string newGameUrl() {
    return newGameUrl(host(), key());
}

}  // namespace PromotionServer
