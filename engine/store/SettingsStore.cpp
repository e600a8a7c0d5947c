/*
 * Typed getters and setters funnel into one get and one set, which check the key, deal with types
 * and reporting, and leave keeping the values to the backend's overrides. A set validates, builds
 * its event line, stores, then emits; a get falls back to the caller's default on a bad key, a
 * missing value or another type. The two share the set of reported mismatches: a mismatched read
 * adds its key, an accepted write removes it. The process-wide store lives in a function-local
 * static.
 */
#include "engine/store/SettingsStore.h"

#include "engine/base/EventSink.h"
#include "engine/base/Log.h"
#include "engine/store/MemoryStore.h"

#include <algorithm>

namespace engine {

// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
bool isValidUtf8(std::string_view text) {
    size_t i = 0;
    while (i < text.size()) {
        auto byte = static_cast<unsigned char>(text[i]);
        size_t length;
        unsigned int codePoint;
        if (byte < 0x80) {
            ++i;
            continue;
        } else if ((byte & 0xE0) == 0xC0) {
            length = 2;
            codePoint = byte & 0x1F;
        } else if ((byte & 0xF0) == 0xE0) {
            length = 3;
            codePoint = byte & 0x0F;
        } else if ((byte & 0xF8) == 0xF0) {
            length = 4;
            codePoint = byte & 0x07;
        } else {
            return false;
        }
        // i is below text.size() here, so the subtraction can't wrap; a sequence cut off by the
        // end of the text fails before a byte past it is read.
        if (text.size() - i < length) return false;
        for (size_t k = 1; k < length; ++k) {
            auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) return false;
            codePoint = (codePoint << 6) | (next & 0x3F);
        }
        static constexpr unsigned int kSmallestOfLength[5] = {0, 0, 0x80, 0x800, 0x10000};
        // C0 AF decodes to 0x2F, below the 0x80 a two-byte form must reach, so it fails as
        // overlong; F4 90 80 80 gives 0x110000 and fails the upper limit.
        if (codePoint < kSmallestOfLength[length] || codePoint > 0x10FFFF) return false;
        if (codePoint >= 0xD800 && codePoint <= 0xDFFF) return false;
        i += length;
    }
    return true;
}

bool isValidSettingKey(std::string_view key) {
    if (key.empty() || !isValidUtf8(key)) return false;
    return std::none_of(key.begin(), key.end(), [](char c) {
        // Without the cast, bytes of multi-byte characters would be negative where char is signed
        // and would count as control characters.
        auto byte = static_cast<unsigned char>(c);
        return byte <= 0x20 || byte == 0x7F;
    });
}

template <typename T> T SettingsStore::get(std::string_view key, T defaultValue) const {
    if (!isValidSettingKey(key)) return defaultValue;
    std::optional<SettingValue> value = findValue(key);
    if (!value) return defaultValue;
    // Matches the held alternative exactly, with no conversion: an int 3 read through getFloat
    // gives the default, not 3.0.
    if (const T* typed = std::get_if<T>(&*value)) return *typed;
    // emplace reports an insertion only for the first mismatch on this key, so later reads skip
    // the log.
    if (m_reportedTypeMismatches.emplace(key).second) {
        // A long string from a damaged file is shown by its start only.
        constexpr std::size_t kShownValueChars = 40;
        std::string stored = settingValueText(*value);
        if (stored.size() > kShownValueChars) stored.resize(kShownValueChars), stored += "...";
        const SettingValue wanted(defaultValue);
        log("store: %s is stored as %s %s, read as %s; reading the default %s", std::string(key).c_str(),
            settingTypeName(*value), stored.c_str(), settingTypeName(wanted), settingValueText(wanted).c_str());
    }
    return defaultValue;
}

void SettingsStore::set(std::string_view key, SettingValue value) {
    if (!isValidSettingKey(key)) {
        log("store: refused to set the key %s: keys are non-empty UTF-8 without spaces or control characters",
            quoted(key).c_str());
        return;
    }
    if (const auto* text = std::get_if<std::string>(&value); text && !isValidUtf8(*text)) {
        log("store: refused to set %s: the string is not valid UTF-8", std::string(key).c_str());
        return;
    }
    std::string line = "store set ";
    // The text must be taken before storeValue gets the moved value, though the event goes out
    // only after the store.
    line.append(key).append(" ").append(settingTypeName(value)).append(" ").append(settingValueText(value));
    if (auto reported = m_reportedTypeMismatches.find(key); reported != m_reportedTypeMismatches.end())
        m_reportedTypeMismatches.erase(reported);
    storeValue(std::string(key), std::move(value));
    emitEvent(line);
}

int SettingsStore::getInteger(std::string_view key, int defaultValue) const {
    return get<int>(key, defaultValue);
}

void SettingsStore::setInteger(std::string_view key, int value) {
    set(key, value);
}

float SettingsStore::getFloat(std::string_view key, float defaultValue) const {
    return get<float>(key, defaultValue);
}

void SettingsStore::setFloat(std::string_view key, float value) {
    set(key, value);
}

double SettingsStore::getDouble(std::string_view key, double defaultValue) const {
    return get<double>(key, defaultValue);
}

void SettingsStore::setDouble(std::string_view key, double value) {
    set(key, value);
}

bool SettingsStore::getBool(std::string_view key, bool defaultValue) const {
    return get<bool>(key, defaultValue);
}

void SettingsStore::setBool(std::string_view key, bool value) {
    set(key, value);
}

std::string SettingsStore::getString(std::string_view key, std::string_view defaultValue) const {
    return get<std::string>(key, std::string(defaultValue));
}

void SettingsStore::setString(std::string_view key, std::string_view value) {
    set(key, std::string(value));
}

void SettingsStore::flush() {
    if (std::optional<std::string> failure = persistValues())
        emitEvent("store flush failed " + *failure);
    else
        emitEvent("store flush");
}

std::vector<SettingsStore::Entry> SettingsStore::entries() const {
    std::vector<std::pair<std::string, SettingValue>> values = allValues();
    // Backends may return their values in any order, so sorting here gives the same listing
    // whichever one is installed.
    std::sort(values.begin(), values.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<Entry> out;
    out.reserve(values.size());
    for (const auto& [key, value] : values)
        out.push_back({key, settingTypeName(value), settingValueText(value)});
    return out;
}

namespace {
std::shared_ptr<SettingsStore>& installedStore() {
    // Created on first use, so code running during static initialization already finds a store.
    static std::shared_ptr<SettingsStore> store = std::make_shared<MemoryStore>();
    return store;
}
} // namespace

void setSettingsStore(std::shared_ptr<SettingsStore> store) {
    // Gives up the hold on the previous store, so a reference kept from settingsStore() dangles
    // unless someone else still shares ownership.
    installedStore() = store ? std::move(store) : std::make_shared<MemoryStore>();
}

SettingsStore& settingsStore() {
    return *installedStore();
}

} // namespace engine
