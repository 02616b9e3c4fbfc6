// HostCall: one call from the game into its host app, described as plain values, and
// HostChannel, what carries it: the JVM on a phone, the desktop stand-in here, or the default
// that only logs. A channel answers with the host's text ("" for calls without a text result,
// and for a method the host does not have).
//
//     struct Recorder : HostChannel {
//         std::string invoke(const HostCall& call) override { calls.push_back(call); return ""; }
//         std::vector<HostCall> calls;
//     };
#pragma once

#include <string>
#include <variant>
#include <vector>

using HostArgument = std::variant<std::string, bool, int>;

struct HostCall {
    std::string className;  // fully qualified, with slashes ("kelm/tessaro/NativeCallback")
    std::string method;
    std::string signature;  // the JNI signature, "(Ljava/lang/String;)V"
    std::vector<HostArgument> arguments;

    bool returnsText() const { return signature.ends_with(")Ljava/lang/String;"); }
    // "unlockAchievement(\"ach_1\")": how log lines show a call.
    std::string describe() const;
};

class HostChannel {
  public:
    virtual ~HostChannel() = default;
    // Main thread only.
    virtual std::string invoke(const HostCall& call) = 0;
};

// The channel in place while no host is installed: every call is logged, every answer empty.
class LoggingHostChannel : public HostChannel {
  public:
    std::string invoke(const HostCall& call) override;
};
