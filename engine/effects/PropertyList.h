#pragma once

#include <map>
#include <optional>
#include <string>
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

    bool has(const std::string& key) const { return m_values.count(key) != 0; }
    // The number under `key`; `fallback` when absent or a string.
    double number(const std::string& key, double fallback = 0.0) const;
    // The string under `key`; empty when absent or a number.
    std::string string(const std::string& key) const;
    std::size_t size() const { return m_values.size(); }

private:
    std::map<std::string, Value> m_values;
};

} // namespace engine
