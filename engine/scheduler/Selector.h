#pragma once

#include <cstring>
#include <string>
#include <string_view>

namespace engine {

// Identifies a scheduled function on a target: the bytes of a member-function
// pointer, or a name for schedules made from plain functions.
class SelectorKey {
public:
    SelectorKey() = default;
    template <class T, class R, class... A> static SelectorKey of(R (T::*fn)(A...)) {
        SelectorKey key;
        key.m_bytes.assign(reinterpret_cast<const char*>(&fn), sizeof fn);
        return key;
    }
    static SelectorKey named(const std::string& name) {
        SelectorKey key;
        key.m_bytes = "name:" + name;
        return key;
    }
    bool operator==(const SelectorKey& other) const { return m_bytes == other.m_bytes; }
    bool empty() const { return m_bytes.empty(); }
    // The identifying bytes, for hashing.
    std::string_view bytes() const { return m_bytes; }

private:
    std::string m_bytes;
};

} // namespace engine
