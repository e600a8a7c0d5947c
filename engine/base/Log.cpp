/*
 * Sends engine log lines, platform log lines and message boxes to one current sink. The free
 * functions format or prefix the text where needed and hand it to g_logSink, which is not null
 * because setLogSink replaces null with the stderr sink. EventLogSink turns each message into a
 * line for emitEvent, so it ends up in whichever event sink is installed.
 */
#include "engine/base/Log.h"

#include "engine/base/EventSink.h"

#include <cstdarg>
#include <cstdio>
#include <string>

namespace engine {

const char* priorityName(LogPriority priority) {
    switch (priority) {
    case LogPriority::Verbose:
        return "V";
    case LogPriority::Debug:
        return "D";
    case LogPriority::Info:
        return "I";
    case LogPriority::Warn:
        return "W";
    case LogPriority::Error:
        return "E";
    }
    // Reached only by a value that is none of the enumerators, such as one cast from an integer.
    return "?";
}

void StderrLogSink::engineLog(std::string_view text) {
    // A string_view need not end in a null character, so the length goes along as the precision,
    // which printf expects as an int.
    std::fprintf(stderr, "%.*s\n", static_cast<int>(text.size()), text.data());
}

void StderrLogSink::platformLog(LogPriority priority, std::string_view tag, std::string_view text) {
    std::fprintf(stderr, "%s/%.*s: %.*s\n", priorityName(priority), static_cast<int>(tag.size()), tag.data(),
                 static_cast<int>(text.size()), text.data());
}

void StderrLogSink::messageBox(std::string_view title, std::string_view text) {
    std::fprintf(stderr, "[%.*s] %.*s\n", static_cast<int>(title.size()), title.data(), static_cast<int>(text.size()),
                 text.data());
}

void EventLogSink::engineLog(std::string_view text) {
    emitEvent(std::string("log ").append(text));
}

void EventLogSink::platformLog(LogPriority priority, std::string_view tag, std::string_view text) {
    std::string line = "platform-log ";
    line.append(tag).append(" ").append(priorityName(priority)).append(" ").append(text);
    emitEvent(line);
}

void EventLogSink::messageBox(std::string_view title, std::string_view text) {
    emitEvent("messagebox " + quoted(title) + " " + quoted(text));
}

namespace {
StderrLogSink g_stderrSink;
LogSink* g_logSink = &g_stderrSink;
} // namespace

void setLogSink(LogSink* sink) {
    g_logSink = sink ? sink : &g_stderrSink;
}

LogSink& logSink() {
    return *g_logSink;
}

void log(const char* format, ...) {
    char stackBuffer[512];
    va_list args;
    va_start(args, format);
    va_list copy;
    // The first vsnprintf uses up args, so a possible second pass needs its own copy, taken
    // beforehand. Each way out of the function has to end that copy too.
    va_copy(copy, args);
    int needed = std::vsnprintf(stackBuffer, sizeof stackBuffer, format, args);
    va_end(args);
    if (needed < 0) {
        va_end(copy);
        return;
    }
    // needed is the full length without the terminator, even if the output was cut. 511 characters
    // still fit the 512-byte buffer; 512 take the heap path.
    if (static_cast<size_t>(needed) < sizeof stackBuffer) {
        va_end(copy);
        g_logSink->engineLog(std::string_view(stackBuffer, static_cast<size_t>(needed)));
        return;
    }
    // The extra character gives vsnprintf room for its terminator; the resize below drops it again
    // so the sink doesn't receive it.
    std::string big(static_cast<size_t>(needed) + 1, '\0');
    std::vsnprintf(big.data(), big.size(), format, copy);
    va_end(copy);
    big.resize(static_cast<size_t>(needed));
    g_logSink->engineLog(big);
}

void logText(std::string_view text) {
    // The text skips the formatting step, so percent signs in it are passed on as they are.
    g_logSink->engineLog(text);
}

void platformLog(LogPriority priority, std::string_view tag, std::string_view text) {
    g_logSink->platformLog(priority, tag, text);
}

void messageBox(std::string_view title, std::string_view text) {
    g_logSink->messageBox(title, text);
}

void engineAssert(bool condition, std::string_view message) {
    if (!condition) g_logSink->engineLog(std::string("Assert failed: ").append(message));
}

} // namespace engine
