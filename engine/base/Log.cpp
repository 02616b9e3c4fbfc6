/*
 * Formats each message into a fixed buffer and passes it to one shared sink, or to stderr when
 * none is set. One mutex covers both replacing the sink and calling it, so lines from several
 * threads arrive one at a time. LogCapture swaps in its own sink and later puts the former one
 * back, so nested captures must end in reverse order.
 */
#include "engine/base/Log.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>

namespace engine {
namespace {

// Other threads (downloads, audio) may log too, so the sink is guarded.
std::mutex& sinkMutex() {
    static std::mutex mutex;
    return mutex;
}

LogSink& currentSink() {
    static LogSink sink;
    return sink;
}

}  // namespace

void log(const char* format, ...) {
    char buffer[2048];
    va_list args;
    va_start(args, format);
    // A longer message is cut to 2047 characters plus the terminating null.
    std::vsnprintf(buffer, sizeof(buffer), format, args);
    va_end(args);
    std::string line(buffer);

    // The lock is held while the sink runs and is not recursive, so a sink must not call log or
    // setLogSink.
    std::lock_guard<std::mutex> lock(sinkMutex());
    if (currentSink()) {
        currentSink()(line);
    } else {
        std::fprintf(stderr, "%s\n", line.c_str());
    }
}

LogSink setLogSink(LogSink sink) {
    std::lock_guard<std::mutex> lock(sinkMutex());
    LogSink previous = std::move(currentSink());
    currentSink() = std::move(sink);
    return previous;
}

LogCapture::LogCapture() {
    _previous = setLogSink([this](const std::string& line) { _lines.push_back(line); });
}

LogCapture::~LogCapture() {
    setLogSink(std::move(_previous));
}

bool LogCapture::contains(const std::string& text) const {
    return count(text) > 0;
}

// Counts lines, not occurrences: a line holding the text twice adds one.
int LogCapture::count(const std::string& text) const {
    int n = 0;
    for (const auto& line : _lines) {
        if (line.find(text) != std::string::npos) {
            ++n;
        }
    }
    return n;
}

}  // namespace engine
