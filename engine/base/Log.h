#pragma once

#include <string>
#include <string_view>

namespace engine {

// Android-style log priorities for the platform log.
enum class LogPriority { Verbose = 2, Debug = 3, Info = 4, Warn = 5, Error = 6 };
const char* priorityName(LogPriority priority);

// Where the engine log, the platform log, message boxes and assertions go.
// The host chooses the sink.
class LogSink {
public:
    virtual ~LogSink() = default;
    virtual void engineLog(std::string_view text) = 0;
    virtual void platformLog(LogPriority priority, std::string_view tag, std::string_view text) = 0;
    virtual void messageBox(std::string_view title, std::string_view text) = 0;
};

// Writes everything to standard error.
class StderrLogSink final : public LogSink {
public:
    void engineLog(std::string_view text) override;
    void platformLog(LogPriority priority, std::string_view tag, std::string_view text) override;
    void messageBox(std::string_view title, std::string_view text) override;
};

// Turns everything into event-log lines: `log TEXT`,
// `platform-log TAG PRIORITY TEXT`, `messagebox "TITLE" "TEXT"`.
class EventLogSink final : public LogSink {
public:
    void engineLog(std::string_view text) override;
    void platformLog(LogPriority priority, std::string_view tag, std::string_view text) override;
    void messageBox(std::string_view title, std::string_view text) override;
};

// Not owned; null restores the stderr sink.
void setLogSink(LogSink* sink);
LogSink& logSink();

// Engine log, printf-style. The format must be a literal of the code; text
// from outside goes through "%s" or logText().
void log(const char* format, ...) __attribute__((format(printf, 1, 2)));
void logText(std::string_view text);
// "1 valid entry", "3 valid entries": a count and its noun in the right number,
// for log and summary lines.
inline std::string counted(long long count, std::string_view one, std::string_view many) {
    return std::to_string(count) + " " + std::string(count == 1 ? one : many);
}
void platformLog(LogPriority priority, std::string_view tag, std::string_view text);
void messageBox(std::string_view title, std::string_view text);

// The engine's assertion: when `condition` is false it logs
// "Assert failed: MESSAGE" and carries on.
void engineAssert(bool condition, std::string_view message);

} // namespace engine
