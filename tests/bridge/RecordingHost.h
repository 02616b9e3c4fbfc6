// RecordingHost: a host channel for tests that keeps every call and answers text calls from a
// table (method name -> answer). Installed while it lives; the previous channel comes back after.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "game/bridge/HostCall.h"
#include "game/bridge/WHelperAndroid.h"

namespace tessaro::testing {

class RecordingHost {
  public:
    RecordingHost() {
        auto channel = std::make_unique<Channel>(*this);
        _previous = WHelperAndroid::getInstance()->setChannel(std::move(channel));
    }
    ~RecordingHost() { WHelperAndroid::getInstance()->setChannel(std::move(_previous)); }
    RecordingHost(const RecordingHost&) = delete;
    RecordingHost& operator=(const RecordingHost&) = delete;

    std::vector<HostCall> calls;
    std::map<std::string, std::string> answers;

  private:
    struct Channel : HostChannel {
        explicit Channel(RecordingHost& recorder) : owner(recorder) {}
        std::string invoke(const HostCall& call) override {
            owner.calls.push_back(call);
            const auto found = owner.answers.find(call.method);
            return found == owner.answers.end() ? "" : found->second;
        }
        RecordingHost& owner;
    };

    std::unique_ptr<HostChannel> _previous;
};

}  // namespace tessaro::testing
