/*
 * Turns the calls a board makes through its slots into text entries. attach() fills the slots with
 * lambdas that build their arguments as JSON and hand them to _record(), which stamps the frame
 * and appends the entry; count(), argsOf() and toJson() only read what is there. The lambdas keep
 * a pointer to the log, so the log has to outlive the board's last call.
 */
#include "game/board/JewelCallbackLog.h"

#include <algorithm>
#include <cstdio>
#include <string_view>

#include "engine/core/Director.h"
#include "game/board/JewelArt.h"
#include "game/board/JewelGame.h"
#include "game/board/JewelItem.h"

namespace {

// Three fixed decimals, so 0.2f is written as 0.200. snprintf cuts a text that would not fit in
// the 32 bytes.
std::string number(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.3f", static_cast<double>(value));
    return text;
}

std::string cell(const Jewel_Main_Struct& record, bool withDestroy) {
    std::string json = "{\"x\":" + std::to_string(record.x) + ",\"y\":" + std::to_string(record.y) +
                       ",\"type\":" + std::to_string(record.type);
    if (withDestroy) {
        json += ",\"destroy\":" + std::to_string(record.destroy);
    }
    return json + "}";
}

// Puts a backslash before quotes and backslashes, so that a text holding one does not end the JSON
// string early.
std::string quoted(const std::string& text) {
    std::string json = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') {
            json += '\\';
        }
        json += c;
    }
    return json + "\"";
}

}  // namespace

void JewelCallbackLog::_record(const char* slot, std::string args) {
    const unsigned long long done = engine::Director::getInstance()->getTotalFrames();
    // With 10 frames done, a call from inside the running frame is stamped 11, and one made
    // between frames 10.
    _entries.push_back({_betweenFrames ? done : done + 1, slot, "[" + std::move(args) + "]"});
    // The prefix matches the normal, quest and butterfly endings alike. Counting here spares the
    // driver a search through the entries after each frame.
    if (std::string_view(slot).starts_with("callbackEndGame")) {
        ++_endReports;
    }
}

void JewelCallbackLog::attach(JewelGame& board) {
    // A piece handed over leaves the board, as when the game scene takes it.
    const auto takePiece = [this](const char* slot) {
        // The lambda keeps only the pointer to the slot's name, which works because the names
        // passed in are string literals.
        return [this, slot](JewelItem* piece, float delay) {
            // The piece is read before it is recycled: afterwards it belongs to the pool.
            _record(slot, cell(piece->getInformation(), false) + "," + number(delay));
            JewelArt::recycle(piece);
        };
    };
    board.callbackEnableWarning = [this](bool on) {
        _record("callbackEnableWarning", on ? "true" : "false");
    };
    board.callbackCatchButterfly = takePiece("callbackCatchButterfly");
    board.callbackEndGameButterfly = takePiece("callbackEndGameButterfly");
    board.callbackEndGameNormal = [this] { _record("callbackEndGameNormal", ""); };
    board.callbackEndGameCheckQuest = [this] { _record("callbackEndGameCheckQuest", ""); };
    board.callbackAddScore = [this](int points) {
        _record("callbackAddScore", std::to_string(points));
    };
    board.callbackSubQuest = [this](int code, float delay, int count) {
        _record("callbackSubQuest",
                std::to_string(code) + "," + number(delay) + "," + std::to_string(count));
    };
    board.callbackPlaySound = [this](const std::string& file, float delay) {
        _record("callbackPlaySound", quoted(file) + "," + number(delay));
    };
    board.callbackEnableShuffle = [this](int state, float delay) {
        _record("callbackEnableShuffle", std::to_string(state) + "," + number(delay));
    };
    board.callbackActionGameType = [this](int type) {
        _record("callbackActionGameType", std::to_string(type));
    };
    board.callbackAddMoved = [this] { _record("callbackAddMoved", ""); };
    board.callbackAddTimer = [this] { _record("callbackAddTimer", ""); };
    board.callbackAddScient = takePiece("callbackAddScient");
    board.callbackAddSpecial = [this](int count) {
        _record("callbackAddSpecial", std::to_string(count));
    };
    board.callbackEffectUpSpecial = [this](Jewel_Main_Struct record) {
        _record("callbackEffectUpSpecial", cell(record, true));
    };
}

int JewelCallbackLog::count(const std::string& slot) const {
    return static_cast<int>(std::count_if(_entries.begin(), _entries.end(),
                                          [&](const Entry& e) { return e.slot == slot; }));
}

std::vector<std::string> JewelCallbackLog::argsOf(const std::string& slot) const {
    std::vector<std::string> args;
    for (const Entry& entry : _entries) {
        if (entry.slot == slot) {
            args.push_back(entry.args);
        }
    }
    return args;
}

std::string JewelCallbackLog::toJson(const Entry& entry, unsigned long long originFrame) {
    // The frames are unsigned, so an entry older than the origin would wrap to a huge number; it
    // counts as 0 instead. Frame 40 with origin 4 gives 36 frames.
    const unsigned long long frames = entry.frame > originFrame ? entry.frame - originFrame : 0;
    const float seconds = static_cast<float>(frames) * engine::Director::kFrameStep;
    // The arguments go in without quotes because _record() already made them a JSON array.
    return "{\"t\":" + number(seconds) + ",\"slot\":" + quoted(entry.slot) +
           ",\"args\":" + entry.args + "}";
}
