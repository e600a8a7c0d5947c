/*
 * Keeps settings in an ordered map, handing out copies and replacing value and type together on a
 * write.
 */
#include "engine/store/MemoryStore.h"

namespace engine {

std::optional<SettingValue> MemoryStore::findValue(std::string_view key) const {
    // The transparent comparator lets the view be searched without building a string.
    auto it = m_values.find(key);
    if (it == m_values.end()) return std::nullopt;
    return it->second;
}

void MemoryStore::storeValue(std::string key, SettingValue value) {
    m_values.insert_or_assign(std::move(key), std::move(value));
}

std::vector<std::pair<std::string, SettingValue>> MemoryStore::allValues() const {
    return {m_values.begin(), m_values.end()};
}

} // namespace engine
