#pragma once

#include "engine/base/EventSink.h"

#include <cstdint>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// What the desktop and headless hosts set up the same way: resource folders,
// the writable directory with its settings file, number parsing for their
// options, and a printer for the event log.
namespace engine::host {

// The settings file in the writable directory.
inline constexpr const char* kSettingsFileName = "settings.json";

// Folder of the running program, without a trailing '/'; empty when unknown.
std::string programDirectory();
// The resource folders searched when none is given, in order, those that
// exist: the build's resource folder (ENGINE_RESOURCE_DIR), then
// `resources/` next to the program.
std::vector<std::string> defaultResourceDirs();

// Makes `dir` the writable directory (created if missing) and installs a
// JsonFileStore on its settings file as the process-wide store. False (and
// nothing installed) when the directory can't be made.
bool installFileStore(const std::string& dir);

// Lets a write past the process's file-size limit fail with EFBIG, which the
// store reports as a failed flush, instead of ending the process with
// SIGXFSZ. Each way in calls it before anything is written: the hosts' main
// and the JNI library's load hook.
void ignoreFileSizeLimitSignal();

// Whole-text parses: surrounding blanks allowed, anything else left over
// fails. Floating point accepts what strtod does (also "inf", "nan").
std::optional<int64_t> parseInteger(std::string_view text);
std::optional<double> parseNumber(std::string_view text);
std::optional<bool> parseBool(std::string_view text); // true/false, 1/0

// "[   4.017] ": the event-log prefix for a time in seconds.
std::string eventTimePrefix(double seconds);

// Writes each event line to a stream behind the prefix of the current time,
// which `clock` gives in seconds. Not owned: the stream.
class TimedEventPrinter final : public EventSink {
public:
    TimedEventPrinter(std::FILE* stream, std::function<double()> clock) : m_stream(stream), m_clock(std::move(clock)) {}
    void event(std::string_view line) override;

private:
    std::FILE* m_stream;
    std::function<double()> m_clock;
};

// Puts the process-wide services back to their defaults when it goes: event
// and log sinks, audio engine, Java bridge, settings store, random source.
// A host keeps one alive for as long as its own sinks and engines live, so
// nothing reaches them after they are gone.
class ServicesReset {
public:
    ServicesReset() = default;
    ServicesReset(const ServicesReset&) = delete;
    ServicesReset& operator=(const ServicesReset&) = delete;
    ~ServicesReset();
};

} // namespace engine::host
