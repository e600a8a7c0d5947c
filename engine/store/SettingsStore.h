#pragma once

#include "engine/store/SettingValue.h"

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

// The user-defaults store: typed values under string keys, kept until the
// next flush() by the backend. A key never written, or written with another
// type, reads as the default the caller gives; writing a key with a new type
// replaces the old value and type.
//
// Keys are non-empty UTF-8 without spaces or control characters (so an event
// line keeps KEY as one word); string values are UTF-8. A set that breaks
// either rule is refused with a log line and stores nothing.
//
// A read of a key that holds a value of another type logs one line the first
// time (again only after the key is written), so a damaged saved game shows
// up in the log instead of silently reading as the default.
//
// Every accepted set emits the event line `store set KEY TYPE VALUE`; every
// flush emits `store flush`, or `store flush failed REASON` when the backend
// could not persist the values (they stay in memory; the next flush tries
// again). The backends only keep and persist the values.
class SettingsStore {
public:
    struct Entry {
        std::string key;
        std::string typeName;  // "int", "float", "double", "bool" or "string"
        std::string valueText; // as in the `store set` event line
        bool operator==(const Entry&) const = default;
    };

    virtual ~SettingsStore() = default;

    int getInteger(std::string_view key, int defaultValue = 0) const;
    void setInteger(std::string_view key, int value);
    float getFloat(std::string_view key, float defaultValue = 0.0f) const;
    void setFloat(std::string_view key, float value);
    double getDouble(std::string_view key, double defaultValue = 0.0) const;
    void setDouble(std::string_view key, double value);
    bool getBool(std::string_view key, bool defaultValue = false) const;
    void setBool(std::string_view key, bool value);
    std::string getString(std::string_view key, std::string_view defaultValue = {}) const;
    void setString(std::string_view key, std::string_view value);

    // Persists every value (what that means is up to the backend).
    void flush();

    // Every stored key, sorted by key.
    std::vector<Entry> entries() const;

protected:
    // The stored value of `key`, of whatever type, or nothing.
    virtual std::optional<SettingValue> findValue(std::string_view key) const = 0;
    // Replaces any value of `key`. Called only with a valid key and value.
    virtual void storeValue(std::string key, SettingValue value) = 0;
    // Nothing when the values are persisted, else why not (one line of text).
    virtual std::optional<std::string> persistValues() = 0;
    // Every stored key and value, in any order.
    virtual std::vector<std::pair<std::string, SettingValue>> allValues() const = 0;

private:
    void set(std::string_view key, SettingValue value);
    template <typename T> T get(std::string_view key, T defaultValue) const;

    // Keys whose wrong-type read has been logged since they were last written.
    mutable std::set<std::string, std::less<>> m_reportedTypeMismatches;
};

// The key rule above, for backends that read keys from elsewhere (a file).
bool isValidSettingKey(std::string_view key);
// Whether `text` is strict UTF-8 (no overlong forms, surrogates or code
// points above U+10FFFF).
bool isValidUtf8(std::string_view text);

// The process-wide store, chosen by the host (a MemoryStore until one is set;
// null installs a fresh MemoryStore).
void setSettingsStore(std::shared_ptr<SettingsStore> store);
SettingsStore& settingsStore();

} // namespace engine
