// JewelCallbackLog: fills every callback slot of a board and writes down each call, with the
// frame it came in and its arguments as JSON. It stands in for the game scene wherever the
// board runs alone (the makers' simulator, tests); like the scene it takes the pieces handed
// over (caught butterflies, collected scients) off the board.
//
//     JewelCallbackLog log;
//     log.attach(*board);
//     ...
//     for (const auto& entry : log.entries()) puts(JewelCallbackLog::toJson(entry, 0).c_str());
#pragma once

#include <string>
#include <vector>

class JewelGame;

class JewelCallbackLog {
  public:
    struct Entry {
        unsigned long long frame;  // the frame at whose end the call happened
        std::string slot;
        std::string args;  // a JSON array
    };

    void attach(JewelGame& board);
    // Calls made while the driver hands the board a touch between frames happen at the time
    // the last frame ended; calls from inside a frame at the time that frame ends.
    void setBetweenFrames(bool between) { _betweenFrames = between; }
    const std::vector<Entry>& entries() const { return _entries; }
    void clear() {
        _entries.clear();
        _endReports = 0;
    }
    int count(const std::string& slot) const;
    // The calls that ended the game (callbackEndGame...), counted as they come: a driver asks
    // after every frame.
    int endReports() const { return _endReports; }
    // The argument arrays of every call of `slot`, in order.
    std::vector<std::string> argsOf(const std::string& slot) const;
    // {"t":0.600,"slot":"callbackAddScore","args":[10]}, t in seconds after `originFrame`.
    static std::string toJson(const Entry& entry, unsigned long long originFrame);

  private:
    void _record(const char* slot, std::string args);
    std::vector<Entry> _entries;
    int _endReports = 0;
    bool _betweenFrames = false;
};
