/*
 * Renders a host call as one readable line, and supplies the fallback channel that logs this line
 * and answers with empty text.
 */
#include "game/bridge/HostCall.h"

#include "engine/base/Log.h"

std::string HostCall::describe() const {
    std::string text = method + "(";
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        if (i > 0) {
            text += ", ";
        }
        const HostArgument& argument = arguments[i];
        // Quotes keep the text "1" apart from the number 1 in the log.
        if (const auto* value = std::get_if<std::string>(&argument)) {
            text += "\"" + *value + "\"";
        } else if (const auto* flag = std::get_if<bool>(&argument)) {
            text += *flag ? "true" : "false";
        } else {
            text += std::to_string(std::get<int>(argument));
        }
    }
    return text + ")";
}

std::string LoggingHostChannel::invoke(const HostCall& call) {
    engine::log("host (none installed): %s", call.describe().c_str());
    return "";
}
