// BridgeServices: connects the services to the hooks of the pieces below them, once, at
// start-up: the host's video answers reach the video controller, the promotion store's
// request goes out through the request controller, and the dialog host can build the
// promotion dialog.
//
//     BridgeServices::install();
//     DownloadImageController::removeLastRunPictures();   // when the loading screen starts
#pragma once

namespace BridgeServices {

void install();

}  // namespace BridgeServices
