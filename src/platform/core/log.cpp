/*
 * Sends each log line to one replaceable sink and one optional listener, and offers a capture
 * object that stands in as the sink to record lines. A single mutex guards both functions, but is
 * held only while they are copied or swapped; each capture guards its own lines with a second
 * mutex.
 */
#include "platform/log.h"

#include <algorithm>
#include <atomic>
#include <cstdio>

namespace platform {
namespace {

std::mutex& sinkMutex() {
    static std::mutex m;
    return m;
}
LogSink& currentSink() {
    // Built on first use, so logging from another file's static initialisation already finds a
    // sink.
    static LogSink sink = stderrSink;
    return sink;
}
LogSink& currentListener() {
    static LogSink listener;
    return listener;
}

std::atomic<bool> verbose{false};

}  // namespace

void setLogVerbose(bool on) { verbose = on; }

void stderrSink(const LogLine& line) {
    // The filter belongs to this sink alone: other sinks and the listener receive Info lines
    // whether or not verbose is on.
    if (line.level == LogLevel::Info && !verbose) return;
    const char* level = line.level == LogLevel::Error ? "error " : line.level == LogLevel::Warning ? "warning " : "";
    std::fprintf(stderr, "%s[%s] %s\n", level, line.tag.c_str(), line.text.c_str());
}

void logLine(LogLevel level, std::string_view tag, std::string_view text) {
    LogLine line{level, std::string(tag), std::string(text)};
    LogSink sink, listener;
    {
        std::lock_guard lock(sinkMutex());
        sink = currentSink();
        listener = currentListener();
    }
    // Called on copies after the lock is released, so a sink or listener may itself log or install
    // another without deadlocking.
    if (sink) sink(line);
    if (listener) listener(line);
}

void log(std::string_view tag, std::string_view text) { logLine(LogLevel::Info, tag, text); }
void logWarning(std::string_view tag, std::string_view text) { logLine(LogLevel::Warning, tag, text); }
void logError(std::string_view tag, std::string_view text) { logLine(LogLevel::Error, tag, text); }

LogSink setLogSink(LogSink sink) {
    std::lock_guard lock(sinkMutex());
    LogSink previous = std::move(currentSink());
    currentSink() = std::move(sink);
    return previous;
}

void setLogListener(LogSink listener) {
    std::lock_guard lock(sinkMutex());
    currentListener() = std::move(listener);
}

LogCapture::LogCapture() {
    // Until the destructor runs, the former sink gets no lines, though the listener still does.
    previous_ = setLogSink([this](const LogLine& line) {
        std::lock_guard lock(mutex_);
        lines_.push_back(line);
    });
}

// Puts back whatever sink was found at construction, so nested captures must end in reverse order.
LogCapture::~LogCapture() { setLogSink(std::move(previous_)); }

std::vector<LogLine> LogCapture::lines() const {
    std::lock_guard lock(mutex_);
    return lines_;
}

std::vector<std::string> LogCapture::texts() const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> out;
    for (const auto& l : lines_) out.push_back(l.text);
    return out;
}

// Matches the whole text, unlike contains; the lock is taken inside count.
bool LogCapture::has(std::string_view text) const { return count(text) > 0; }

bool LogCapture::contains(std::string_view part) const {
    std::lock_guard lock(mutex_);
    return std::any_of(lines_.begin(), lines_.end(),
                       [&](const LogLine& l) { return l.text.find(part) != std::string::npos; });
}

size_t LogCapture::count(std::string_view text) const {
    std::lock_guard lock(mutex_);
    return static_cast<size_t>(std::count_if(lines_.begin(), lines_.end(), [&](const LogLine& l) { return l.text == text; }));
}

void LogCapture::clear() {
    std::lock_guard lock(mutex_);
    lines_.clear();
}

}  // namespace platform
