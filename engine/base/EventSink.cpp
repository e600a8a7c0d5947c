/*
 * Passes event lines to one process-wide sink and quotes text for them. Emitting goes straight
 * through a pointer that is never null, so it needs no check.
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
    // Null goes back to the silent sink, so a host can uninstall its own before destroying it.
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
    appendQuoted(out, text);
    return out;
}

void appendQuoted(std::string& out, std::string_view text) {
    out.push_back('"');
    // Runs without a character to escape go in one piece.
    std::size_t start = 0;
    // For a"b the quote at index 1 flushes a, adds the escaped quote and sets start to 2; the
    // final append adds b. Newlines become \n, keeping an event on one line.
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c != '"' && c != '\\' && c != '\n') continue;
        out.append(text, start, i - start);
        out += c == '\n' ? "\\n" : (c == '"' ? "\\\"" : "\\\\");
        start = i + 1;
    }
    out.append(text, start, std::string_view::npos);
    out.push_back('"');
}

} // namespace engine
