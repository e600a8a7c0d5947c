/*
 * Holds the process-wide event sink and the helpers that write to it. g_sink starts at the null
 * sink and setEventSink turns null back into it, so emitEvent needs no check.
 */
#include "engine/base/EventSink.h"

namespace engine {

std::vector<std::string> CollectingEventSink::linesStartingWith(std::string_view prefix) const {
    std::vector<std::string> out;
    for (const auto& line : m_lines)
        if (line.compare(0, prefix.size(), prefix) == 0) out.push_back(line);
    return out;
}

namespace {
NullEventSink g_nullSink;
EventSink* g_sink = &g_nullSink;
} // namespace

void setEventSink(EventSink* sink) {
    g_sink = sink ? sink : &g_nullSink;
}

EventSink& eventSink() {
    return *g_sink;
}

void emitEvent(std::string_view line) {
    g_sink->event(line);
}

std::string quoted(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 2);
    out.push_back('"');
    for (char c : text) {
        // The added backslash precedes the character itself, which is pushed at the end of the
        // loop. A newline becomes a backslash and an n instead, which keeps the event on one line.
        if (c == '"' || c == '\\') out.push_back('\\');
        if (c == '\n') {
            out += "\\n";
            continue;
        }
        out.push_back(c);
    }
    out.push_back('"');
    return out;
}

} // namespace engine
