#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Receives the lines of the event log ("audio effect play ...", "store flush",
// "scene NAME" ...). The headless runner prefixes the simulated time and
// prints them; tests collect them.
class EventSink {
public:
    virtual ~EventSink() = default;
    virtual void event(std::string_view line) = 0;
};

class NullEventSink final : public EventSink {
public:
    void event(std::string_view) override {}
};

class CollectingEventSink final : public EventSink {
public:
    void event(std::string_view line) override { m_lines.emplace_back(line); }
    const std::vector<std::string>& lines() const { return m_lines; }
    void clear() { m_lines.clear(); }
    // Lines that start with `prefix`, in order.
    std::vector<std::string> linesStartingWith(std::string_view prefix) const;

private:
    std::vector<std::string> m_lines;
};

// The process-wide event sink (a NullEventSink until a host sets one). The
// sink is not owned; the host keeps it alive while it is installed.
void setEventSink(EventSink* sink);
EventSink& eventSink();
void emitEvent(std::string_view line);

// Quotes text for an event line: "text" with \" and \\ escaped.
std::string quoted(std::string_view text);
// The same, appended to `out`.
void appendQuoted(std::string& out, std::string_view text);

} // namespace engine
