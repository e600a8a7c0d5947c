/*
 * Keeps a table of handlers by name and runs the one a call from Java asks for. A single
 * process-wide table is built on first use; add and remove edit it, while call finds an entry and
 * runs a copy of its handler. The table has no lock of its own, so its callers must order their
 * accesses.
 */
#include "engine/platform/InboundCalls.h"

#include "engine/base/Log.h"

namespace engine {

InboundCalls& InboundCalls::shared() {
    static InboundCalls calls;
    return calls;
}

bool InboundCalls::add(const std::string& nativeName, InboundCallHandler handler) {
    if (nativeName.empty()) {
        log("Inbound call not registered: empty native name");
        return false;
    }
    if (!handler) {
        log("Inbound call %s not registered: no handler", nativeName.c_str());
        return false;
    }
    m_handlers[nativeName] = std::move(handler);
    return true;
}

void InboundCalls::remove(const std::string& nativeName) {
    m_handlers.erase(nativeName);
}

bool InboundCalls::contains(const std::string& nativeName) const {
    return m_handlers.find(nativeName) != m_handlers.end();
}

// False means only that the name is unknown; a handler has no way to report failure through this
// result.
bool InboundCalls::call(const std::string& nativeName, const std::optional<std::string>& arg) const {
    auto found = m_handlers.find(nativeName);
    if (found == m_handlers.end()) return false;
    // A copy, so the handler may replace or remove its own entry while it runs.
    InboundCallHandler handler = found->second;
    handler(arg);
    return true;
}

std::vector<std::string> InboundCalls::names() const {
    std::vector<std::string> out;
    out.reserve(m_handlers.size());
    // The map walks its keys in order, which is what sorts the result.
    for (const auto& entry : m_handlers)
        out.push_back(entry.first);
    return out;
}

} // namespace engine
