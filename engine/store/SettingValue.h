#pragma once

#include <string>
#include <variant>

namespace engine {

// One stored setting. The alternative held is the setting's type: a float and
// a double with the same number are different settings.
using SettingValue = std::variant<int, float, double, bool, std::string>;

// "int", "float", "double", "bool" or "string".
const char* settingTypeName(const SettingValue& value);

// The value as event lines and the runner's `store` listing show it: int in
// decimal, float and double with "%g", bool as true/false, string quoted.
std::string settingValueText(const SettingValue& value);

} // namespace engine
