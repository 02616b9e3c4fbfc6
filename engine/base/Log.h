// The platform log: one line per call, printf-style. Tests may install a sink to read lines.
//
//     engine::log("Error 'checkTextureCache': %s", name.c_str());
//     engine::LogCapture capture;  // lines go to capture.lines() while it lives
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace engine {

void log(const char* format, ...) __attribute__((format(printf, 1, 2)));

using LogSink = std::function<void(const std::string& line)>;
// Replaces where lines go (stderr by default); returns the previous sink. Main thread only.
LogSink setLogSink(LogSink sink);

// Collects log lines while it lives; restores the previous sink on destruction.
class LogCapture {
  public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<std::string>& lines() const { return _lines; }
    bool contains(const std::string& text) const;
    int count(const std::string& text) const;

  private:
    std::vector<std::string> _lines;
    LogSink _previous;
};

}  // namespace engine
