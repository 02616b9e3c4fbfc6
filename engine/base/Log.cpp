/*
 * Turns a printf-style call into one printable line and hands it to the installed sink, or to
 * stderr when there is none. Both logging calls meet in writeLine(), which formats, cleans and
 * cuts the text before it takes the lock, so the lock covers only the delivery. The sink, its
 * mutex and the details switch are function-local statics, built on first use. LogCapture is a
 * sink swap tied to an object's lifetime.
 */
#include "engine/base/Log.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <vector>

#include "engine/base/PrintableText.h"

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

std::atomic<bool>& detailsOn() {
    static std::atomic<bool> on{false};
    return on;
}

__attribute__((format(printf, 1, 0))) void writeLine(const char* format, va_list args) {
    // Formatted whole first, so that the cut below falls where a character ends.
    char buffer[2048];
    // The first vsnprintf uses up `args`, so a second pass for a long line needs its own copy.
    va_list again;
    va_copy(again, args);
    const int needed = std::vsnprintf(buffer, sizeof(buffer), format, args);
    std::string formatted;
    // vsnprintf returns the full length without the terminator: 2047 characters still fit the
    // buffer, 2048 need the second pass. A negative result leaves `formatted` empty, and an empty
    // line is written.
    if (needed >= static_cast<int>(sizeof(buffer))) {
        std::vector<char> whole(static_cast<std::size_t>(needed) + 1);
        std::vsnprintf(whole.data(), whole.size(), format, again);
        formatted.assign(whole.data(), static_cast<std::size_t>(needed));
    } else if (needed > 0) {
        formatted.assign(buffer, static_cast<std::size_t>(needed));
    }
    va_end(again);
    // A name read from a damaged file is written as its bytes' codes, not as raw binary.
    const std::string line = printableText(formatted, kLongestLine);

    // The lock is held while the sink runs, so a sink must not log or swap sinks itself.
    std::lock_guard<std::mutex> lock(sinkMutex());
    if (currentSink()) {
        currentSink()(line);
    } else {
        std::fprintf(stderr, "%s\n", line.c_str());
    }
}

}  // namespace

void log(const char* format, ...) {
    va_list args;
    va_start(args, format);
    writeLine(format, args);
    va_end(args);
}

void logDetail(const char* format, ...) {
    if (!detailsOn()) {
        return;
    }
    va_list args;
    va_start(args, format);
    writeLine(format, args);
    va_end(args);
}

void setLogDetails(bool on) {
    detailsOn() = on;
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

// Captures must end in the reverse order of their making, since each puts back the sink it found.
LogCapture::~LogCapture() {
    setLogSink(std::move(_previous));
}

bool LogCapture::contains(const std::string& text) const {
    return count(text) > 0;
}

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
