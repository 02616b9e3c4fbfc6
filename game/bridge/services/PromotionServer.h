// PromotionServer: where the new-game promotion is asked for, from the settings
// TESSARO_PROMO_HOST (scheme://host[:port], "http://" when no scheme is given; empty means no
// promotion server) and TESSARO_PROMO_KEY (the server's access key). The key is part of the
// request URL, so neither the URL nor the key is ever written to the log.
//
//     const std::string url = PromotionServer::newGameUrl("127.0.0.1:8080", "pelino-quort");
//     // "http://127.0.0.1:8080/svtessaro/?key=pelino-quort&version=4&os=a&request=request_newgame"
#pragma once

#include <string>

namespace PromotionServer {

// The settings as the environment or the build gives them.
std::string host();
std::string key();
// The new-game URL for these settings; "" when the host is empty or not an http(s) server.
std::string newGameUrl(const std::string& host, const std::string& key);
std::string newGameUrl();

}  // namespace PromotionServer
