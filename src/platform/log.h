#pragma once
// The debug log: one process-wide sink, every line tagged ("Store", "Mission", ...).
// Safe to call from any thread. Tests replace the sink with LogCapture to assert on exact lines.
//
// Levels: Info is the debug level, the game's own diagnostic lines; the default sink prints them
// only when verbose (busgame --verbose), warnings and errors always. Sinks and listeners (the
// scenario trace) get every line whatever the verbosity.
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

enum class LogLevel { Info, Warning, Error };

struct LogLine {
    LogLevel level = LogLevel::Info;
    std::string tag;
    std::string text;
};

using LogSink = std::function<void(const LogLine&)>;

void log(std::string_view tag, std::string_view text);
void logWarning(std::string_view tag, std::string_view text);
void logError(std::string_view tag, std::string_view text);
void logLine(LogLevel level, std::string_view tag, std::string_view text);

/// Replaces the sink and returns the previous one. The default sink writes "[tag] text" to stderr.
LogSink setLogSink(LogSink sink);
/// Extra listener called after the sink (the scenario runner's trace); empty to remove.
void setLogListener(LogSink listener);
/// The default stderr sink, for chaining: warnings and errors, and Info lines when verbose.
void stderrSink(const LogLine& line);
/// Whether the default sink prints Info lines (default: no).
void setLogVerbose(bool verbose);

/// Captures every log line while alive (and still forwards nothing to stderr). For tests.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<LogLine> lines() const;
    /// Texts only, in order.
    std::vector<std::string> texts() const;
    /// True when some line's text equals `text` exactly.
    bool has(std::string_view text) const;
    /// True when some line's text contains `part`.
    bool contains(std::string_view part) const;
    size_t count(std::string_view text) const;
    void clear();

private:
    mutable std::mutex mutex_;
    std::vector<LogLine> lines_;
    LogSink previous_;
};

}  // namespace platform
