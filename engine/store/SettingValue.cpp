/*
 * Turns a setting into its type name and display text by visiting the variant, with one overload
 * per alternative so that the held type alone picks the result.
 */
#include "engine/store/SettingValue.h"

#include "engine/base/EventSink.h"

#include <cstdio>

namespace engine {

namespace {

std::string numberText(double number) {
    char buffer[64];
    // "%g" keeps six significant digits, so 1234567.0 shows as 1.23457e+06: the text is for
    // display and can't restore every number exactly.
    std::snprintf(buffer, sizeof buffer, "%g", number);
    return buffer;
}

struct TypeName {
    const char* operator()(int) const { return "int"; }
    const char* operator()(float) const { return "float"; }
    const char* operator()(double) const { return "double"; }
    const char* operator()(bool) const { return "bool"; }
    const char* operator()(const std::string&) const { return "string"; }
};

struct ValueText {
    std::string operator()(int v) const { return std::to_string(v); }
    std::string operator()(float v) const { return numberText(v); }
    std::string operator()(double v) const { return numberText(v); }
    std::string operator()(bool v) const { return v ? "true" : "false"; }
    std::string operator()(const std::string& v) const { return quoted(v); }
};

} // namespace

const char* settingTypeName(const SettingValue& value) {
    return std::visit(TypeName{}, value);
}

std::string settingValueText(const SettingValue& value) {
    return std::visit(ValueText{}, value);
}

} // namespace engine
