#pragma once

#include "engine/store/SettingsStore.h"

#include <functional>
#include <map>

namespace engine {

// Keeps the values for the life of the object only; flush() just emits its
// event line. For tests and as the default process-wide store.
class MemoryStore final : public SettingsStore {
protected:
    std::optional<SettingValue> findValue(std::string_view key) const override;
    void storeValue(std::string key, SettingValue value) override;
    std::optional<std::string> persistValues() override { return std::nullopt; }
    std::vector<std::pair<std::string, SettingValue>> allValues() const override;

private:
    std::map<std::string, SettingValue, std::less<>> m_values;
};

} // namespace engine
