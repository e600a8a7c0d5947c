#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace engine {

// What a call in from the Java part carries: its one text argument, or
// nothing (a native without arguments, or a null Java string).
using InboundCallHandler = std::function<void(const std::optional<std::string>& arg)>;

// The calls the Java part makes into the library, by the name of their
// native. Each JNI native forwards to its entry here, and a host (the
// headless runner's `java NAME [ARG]` command) looks the same names up, so
// both reach one handler.
class InboundCalls {
public:
    static InboundCalls& shared();

    // Registers or replaces the handler of `nativeName`. False (with a log
    // line) for an empty name or handler; nothing changes then.
    bool add(const std::string& nativeName, InboundCallHandler handler);
    // Nothing to remove is fine.
    void remove(const std::string& nativeName);
    bool contains(const std::string& nativeName) const;
    // Calls the handler; false when no handler bears that name. A handler may
    // add or remove entries (its own too) while it runs.
    bool call(const std::string& nativeName, const std::optional<std::string>& arg) const;
    // Every registered name, sorted.
    std::vector<std::string> names() const;
    std::size_t size() const { return m_handlers.size(); }
    void clear() { m_handlers.clear(); }

private:
    std::map<std::string, InboundCallHandler, std::less<>> m_handlers;
};

} // namespace engine
