// The platform log: one line per call, printf-style. Tests may install a sink to read lines.
// Each line is printable text: bytes that are not printable UTF-8 are written as \xNN, and a
// line longer than kLongestLine bytes is cut where a character ends.
//
//     engine::log("Error 'checkTextureCache': %s", name.c_str());
//     engine::LogCapture capture;  // lines go to capture.lines() while it lives
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace engine {

inline constexpr std::size_t kLongestLine = 2000;
void log(const char* format, ...) __attribute__((format(printf, 1, 2)));
// A line only a developer asks for (the desktop program's --verbose): dropped unless details
// are on. Off by default.
void logDetail(const char* format, ...) __attribute__((format(printf, 1, 2)));
void setLogDetails(bool on);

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
