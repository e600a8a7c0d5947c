#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>

namespace engine {

// The top-level <dict> of an Apple XML property list, flattened to keys with
// numbers (<real>, <integer>, <true/>, <false/>) or strings (<string>, <data>).
// Nested containers are skipped. Enough for particle emitter files.
class PropertyList {
public:
    using Value = std::variant<double, std::string>;

    // Null (with a log line naming `sourceName`) when the text is not XML or
    // holds no <plist><dict>. Values that can't be read are logged and skipped.
    static std::optional<PropertyList> parse(const std::string& xmlText, const std::string& sourceName);

    // Keys are looked up as they are given, without a copy.
    bool has(std::string_view key) const { return m_values.find(key) != m_values.end(); }
    // The number under `key`; `fallback` when absent or a string.
    double number(std::string_view key, double fallback = 0.0) const;
    // The string under `key`; empty when absent or a number.
    std::string string(std::string_view key) const;
    std::size_t size() const { return m_values.size(); }

private:
    // Looked up by a view of the key, hashed: an effect reads some forty
    // keys each time it is made.
    struct KeyHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view key) const noexcept { return std::hash<std::string_view>{}(key); }
    };
    std::unordered_map<std::string, Value, KeyHash, std::equal_to<>> m_values;
};

} // namespace engine
